# Compares the defined dynamic symbols of LIBRARY with the global names of
# the version script EXPECTED.
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_]*" exported "${listing}")
list(TRANSFORM exported STRIP)
# Linker-defined version node names are not functions.
list(FILTER exported EXCLUDE REGEX "^(LIBLANG|VERS_)")
list(SORT exported)

file(READ ${EXPECTED} script)
string(REGEX MATCHALL "DLL_[A-Za-z0-9]+" expected "${script}")
list(SORT expected)

if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported: ${exported}\nexpected: ${expected}")
endif()
list(LENGTH exported count)
message(STATUS "${LIBRARY} exports exactly its ${count} entry points")
