# HelpFile.cmake - the help file: the program looks for its own file name with
# ".HLP" appended, first beside itself, so res/tondora.HLP.html is copied next
# to the binary in the build tree as tondora.HLP whenever it changes; installed,
# it lives in the data folder.
set(TONDORA_HELP_SOURCE ${CMAKE_SOURCE_DIR}/res/tondora.HLP.html)

get_target_property(TONDORA_BINARY_DIR tondora RUNTIME_OUTPUT_DIRECTORY)
if(NOT TONDORA_BINARY_DIR)
  set(TONDORA_BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR})
endif()
set(TONDORA_HELP_FILE ${TONDORA_BINARY_DIR}/tondora.HLP)

add_custom_command(
  OUTPUT ${TONDORA_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TONDORA_HELP_SOURCE} ${TONDORA_HELP_FILE}
  DEPENDS ${TONDORA_HELP_SOURCE}
  COMMENT "Copying the help file next to tondora"
  VERBATIM)
add_custom_target(tondora_help ALL DEPENDS ${TONDORA_HELP_FILE})
add_dependencies(tondora tondora_help)

include(GNUInstallDirs)
# Installed as data (FHS): the program looks for it there when it is not beside it.
install(FILES ${TONDORA_HELP_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/tondora RENAME tondora.HLP)
