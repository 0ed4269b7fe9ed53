# Fails when a program or shared library of the build tree carries an RPATH
# or RUNPATH entry that is empty or relative: the dynamic loader reads such
# an entry as the current directory, so a program started from a directory
# someone else controls would load its libraries from there. Only absolute
# entries and entries starting with $ORIGIN are accepted.
#
#   cmake -DTREE=<build directory> -P check_runpath.cmake
if(NOT TREE)
  message(FATAL_ERROR "TREE is not set")
endif()
find_program(READELF NAMES readelf REQUIRED)

file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${TREE}/*")
set(checked 0)
set(offenders "")
foreach(file IN LISTS candidates)
  if(file MATCHES "/CMakeFiles/|\\.(o|a|cpp|h|txt|cmake|json|ninja|log|png|wav|html|lng|qm|rcc)$")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")  # "\x7fELF"
    continue()
  endif()
  execute_process(COMMAND ${READELF} -d "${file}" OUTPUT_VARIABLE dynamic ERROR_QUIET)
  if(NOT dynamic MATCHES "\\(NEEDED\\)")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  string(REGEX MATCHALL "Library r(un)?path: \\[[^]\n]*\\]" paths "${dynamic}")
  foreach(line IN LISTS paths)
    string(REGEX REPLACE "^Library r(un)?path: \\[(.*)\\]$" "\\2" value "${line}")
    # An empty value, a leading or trailing colon or two in a row hold an
    # empty entry.
    set(bad FALSE)
    if(value STREQUAL "" OR value MATCHES "^:|:$|::")
      set(bad TRUE)
    endif()
    string(REPLACE ":" ";" entries "${value}")
    foreach(entry IN LISTS entries)
      if(NOT entry MATCHES "^(/|\\$ORIGIN|\\$\\{ORIGIN\\})")
        set(bad TRUE)
      endif()
    endforeach()
    if(bad)
      string(APPEND offenders "  ${file}: [${value}]\n")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no program or shared library found under ${TREE}")
endif()
if(offenders)
  message(FATAL_ERROR "empty or relative RPATH/RUNPATH entries:\n${offenders}")
endif()
message(STATUS "${checked} programs and shared libraries: every RPATH/RUNPATH entry is absolute or $ORIGIN-based")
