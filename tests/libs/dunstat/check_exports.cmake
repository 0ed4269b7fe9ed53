# Fails unless LIBRARY defines exactly the seven entry points as dynamic
# symbols.
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "(^|\n)[^ \n]+" exported "${listing}")
list(TRANSFORM exported STRIP)
list(SORT exported)
set(expected DLL_GetDevice DLL_GetIP DLL_GetSpeed DLL_GetTotalReceived DLL_GetTotalSent DLL_GetTransfer
    DLL_StartStatistics)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported: ${exported}\nexpected: ${expected}")
endif()
message(STATUS "${LIBRARY} exports exactly its seven entry points")

# The instance is made by the library's load constructor, which may run
# before the dynamic initialisers of other objects linked in: none may have
# any (a namespace-scope object needing a constructor call).
execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(status EQUAL 0 AND symbols MATCHES "_GLOBAL__sub_I_[^\n]*")
  message(FATAL_ERROR "dynamic initialiser in ${LIBRARY}: ${CMAKE_MATCH_0}")
endif()
