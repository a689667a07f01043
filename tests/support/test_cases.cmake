# Run by CTest before it runs the tests of one binary (a TEST_INCLUDE_FILES script): lists the
# binary's tests and adds a case for each that reads the outcome the binary's one run wrote
# (tests/support/test_main.cpp). The list is made again only when the binary is newer than it.
if(NOT EXISTS "${BINARY}")
  add_test("${TARGET}_NOT_BUILT" "${BINARY}")
  return()
endif()
if(NOT EXISTS "${CASES}" OR "${BINARY}" IS_NEWER_THAN "${CASES}")
  execute_process(COMMAND ${EMULATOR} "${BINARY}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${rc}):\n${listing}")
  endif()
  set(script "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # "Suite." opens a suite; "  Name" (with "  # GetParam() = ..." after a parameterised one) is a test.
    string(REGEX REPLACE "  #.*" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)")
      set(name "${suite}.${CMAKE_MATCH_1}")
      string(REPLACE "/" "%" file "${name}")
      string(APPEND script
        "add_test([==[${name}]==] sh \"${CHECK}\" [==[${OUTCOMES}/${file}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES FIXTURES_REQUIRED [==[${TARGET}]==]"
        " SKIP_REGULAR_EXPRESSION \"^skipped\")\n")
    endif()
  endforeach()
  file(WRITE "${CASES}" "${script}")
endif()
include("${CASES}")
