# Installed layout: the program directory is <prefix>/lib/tarimetar (the
# programs, libdunstat.so, liblang.so, Lng/), and <prefix>/bin holds links to
# the executables, so each program still finds its libraries next to its real
# path.
set(tm_program_dir lib/tarimetar)
set(tm_programs tarimetar-cli)
if(TM_BUILD_GUI)
  list(APPEND tm_programs tarimetar trstat)
endif()
install(TARGETS ${tm_programs} RUNTIME DESTINATION ${tm_program_dir})
foreach(program IN LISTS tm_programs)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"../${tm_program_dir}/${program}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing link: \${link}\")")
endforeach()

# The README, which the counter opens from its Help menu while the project
# has no web page (gui/counter/CMakeLists.txt, TM_WEB_PAGE).
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/tarimetar)

# Menu entries, icons, AppStream and manual pages: data/CMakeLists.txt.

# The event sounds written at build time (gui/sound) and the help pages,
# next to the programs.
if(TM_BUILD_GUI)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Sound ${CMAKE_BINARY_DIR}/bin/Help
          DESTINATION ${tm_program_dir})
endif()
