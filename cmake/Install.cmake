# Installation and the Debian package.
include(GNUInstallDirs)

# The program's identity on the desktop and in the package; one release date
# for the changelog and the AppStream release entry.
set(TONDORA_APP_ID com.example.tondora)
set(TONDORA_HOMEPAGE https://tondora.example.com/)
set(TONDORA_MAINTAINER "TONDORA developers <support@example.com>")
set(TONDORA_RELEASE_DATE 2026-12-16)
set(TONDORA_RELEASE_DATE_RFC2822 "Wed, 16 Dec 2026 12:00:00 +0000")

install(TARGETS tondora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The help file is installed by HelpFile.cmake.
install(FILES ${CMAKE_SOURCE_DIR}/res/desktop/${TONDORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/res/desktop/${TONDORA_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${TONDORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TONDORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(_size 16 32 48 64 128 256)
  if(_size EQUAL 16 OR _size EQUAL 32)
    set(_png ${TONDORA_ARTWORK_DIR}/icon/200-${_size}.png)
  else()
    set(_png ${TONDORA_ARTWORK_DIR}/icon/tondora-${_size}.png)
  endif()
  install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME tondora.png)
endforeach()
install(FILES ${TONDORA_ARTWORK_DIR}/icon/tondora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog carry the project's version; Debian wants
# both compressed, without a time stamp in the gzip header.
configure_file(${CMAKE_SOURCE_DIR}/res/desktop/tondora.1.in ${CMAKE_CURRENT_BINARY_DIR}/tondora.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/res/debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_compressed "")
foreach(_file tondora.1 changelog)
  set(_gz ${CMAKE_CURRENT_BINARY_DIR}/${_file}.gz)
  add_custom_command(
    OUTPUT ${_gz}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/${_file} > ${_gz}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${_file}
    COMMENT "Compressing ${_file}")
  list(APPEND _compressed ${_gz})
endforeach()
add_custom_target(tondora_compressed_docs ALL DEPENDS ${_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tondora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/res/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME tondora)
set(CPACK_PACKAGE_VENDOR "Wrenfold")
set(CPACK_PACKAGE_CONTACT ${TONDORA_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop clock whose face is a pizza, with alarms and chimes")
set(CPACK_PACKAGE_DESCRIPTION
"TONDORA is an analog clock whose hour, minute and second hands turn
over a pizza scattered with toppings; a band under it shows the digital
time, the pizza's name and its price.

It keeps 32 alarms (once, daily, on weekdays or on one day of the week,
each with a reminder) and an hourly, half-hourly or quarter-hourly
chime, with sounds and notification windows. The pizza comes from a
menu of 25, with specials and lunch sets, or is made by order. The
clock can be a round window that stays on top of the others.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TONDORA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TONDORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package carries a stripped program.
set(CPACK_STRIP_FILES ON)
# The libraries come from dpkg-shlibdeps; what the program loads or uses by
# name is declared here: the Qt window-system plugins and its fonts; the portal
# theme (the desktop's own file chooser) is welcome but not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-xdgdesktopportal-platformtheme")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
