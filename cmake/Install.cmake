# Installation and the Debian package.
include(GNUInstallDirs)

install(TARGETS tondora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The help file beside the binary is installed by HelpFile.cmake.
install(FILES ${CMAKE_SOURCE_DIR}/res/desktop/tondora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_size 16 32 48 64 128 256)
  if(_size EQUAL 16 OR _size EQUAL 32)
    set(_png ${TONDORA_ARTWORK_DIR}/icon/200-${_size}.png)
  else()
    set(_png ${TONDORA_ARTWORK_DIR}/icon/tondora-${_size}.png)
  endif()
  install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME tondora.png)
endforeach()
# Manual pages are installed compressed, as Debian wants them.
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  set(_man ${CMAKE_CURRENT_BINARY_DIR}/tondora.1.gz)
  add_custom_command(
    OUTPUT ${_man}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/res/desktop/tondora.1 > ${_man}
    DEPENDS ${CMAKE_SOURCE_DIR}/res/desktop/tondora.1
    COMMENT "Compressing the manual page")
  add_custom_target(tondora_manpage ALL DEPENDS ${_man})
else()
  set(_man ${CMAKE_SOURCE_DIR}/res/desktop/tondora.1)
endif()
install(FILES ${_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME tondora)
set(CPACK_PACKAGE_VENDOR "Wrenfold")
set(CPACK_PACKAGE_CONTACT "TONDORA developers <support@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop clock whose face is a pizza, with alarms and chimes")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries come from dpkg-shlibdeps; what the program loads or uses by
# name is declared here: the Qt window-system plugins and its fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
