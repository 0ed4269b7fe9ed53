# tm_add_test(NAME name SOURCES ... LIBS ... [GUI] [ENV VAR=value ...])
# One GoogleTest executable per unit, registered with CTest, with a fixed
# environment: a UTF-8 C locale, a fixed time zone with daylight saving, and
# Qt's offscreen platform for GUI tests.
function(tm_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE tm_options GTest::gtest GTest::gmock GTest::gtest_main ${T_LIBS})
  set(env "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "TZ=Europe/Zagreb"
          "TARIMETAR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(T_GUI)
    # fontconfig keeps allocations for the whole process; LeakSanitizer
    # would report them in every GUI test.
    list(APPEND env "QT_QPA_PLATFORM=offscreen"
                    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  endif()
  list(APPEND env ${T_ENV})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
