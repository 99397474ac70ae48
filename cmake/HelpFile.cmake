# HelpFile.cmake - the help file beside the program: the program opens its own
# path with ".HLP" appended, so res/tondora.HLP.html is copied next to the
# binary as tondora.HLP whenever it changes, and installed the same way.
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
install(FILES ${TONDORA_HELP_SOURCE} DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tondora.HLP)
