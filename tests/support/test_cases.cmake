# Run by CTest before it runs the tests of one binary (a TEST_INCLUDE_FILES script): lists the
# binary's tests, deals them round the binary's SHARDS runs in the listed order (so the neighbours of
# a long test, often long too, land in different runs), and adds a case for each test that reads the
# outcome its run wrote (tests/support/test_main.cpp). The listing is made again only when the binary
# is newer than it.
if(NOT EXISTS "${BINARY}")
  add_test("${TARGET}_NOT_BUILT" "${BINARY}")
  return()
endif()
if(NOT EXISTS "${LISTING}" OR "${BINARY}" IS_NEWER_THAN "${LISTING}")
  execute_process(COMMAND ${EMULATOR} "${BINARY}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${rc}):\n${listing}")
  endif()
  set(names "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # "Suite." opens a suite; "  Name" (with "  # GetParam() = ..." after a parameterised one) is a test.
    string(REGEX REPLACE "  #.*" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)")
      string(APPEND names "${suite}.${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  file(WRITE "${LISTING}" "${names}")
endif()
file(STRINGS "${LISTING}" names)

foreach(shard RANGE 1 ${SHARDS})
  set(shard_tests_${shard} "")
  if(SHARDS EQUAL 1)
    set(run_${shard} "${TARGET}")
  else()
    set(run_${shard} "${TARGET}_shard${shard}of${SHARDS}")
  endif()
endforeach()
set(index 0)
foreach(name IN LISTS names)
  math(EXPR shard "${index} % ${SHARDS} + 1")
  math(EXPR index "${index} + 1")
  string(APPEND shard_tests_${shard} "${name}\n")
  # Each run has a folder of its own, which it empties as it starts: no other run's outcome, and none
  # of an earlier run, can stand in for a test this one did not reach.
  string(REPLACE "/" "%" file "${name}")
  add_test("${name}" sh "${SUPPORT}/check_outcome.sh" "${OUTCOMES}/${shard}of${SHARDS}/${file}")
  set_tests_properties("${name}" PROPERTIES FIXTURES_REQUIRED "${run_${shard}}"
                       SKIP_REGULAR_EXPRESSION "^skipped")
endforeach()

foreach(shard RANGE 1 ${SHARDS})
  # A shard with no test (more shards than tests) has no run: an empty filter would run them all.
  if(shard_tests_${shard} STREQUAL "")
    continue()
  endif()
  # The run's test list, written only when it changed.
  set(list "${OUTCOMES}/${shard}of${SHARDS}.txt")
  set(old "")
  if(EXISTS "${list}")
    file(READ "${list}" old)
  endif()
  if(NOT old STREQUAL shard_tests_${shard})
    file(WRITE "${list}" "${shard_tests_${shard}}")
  endif()
  add_test("${run_${shard}}" sh "${SUPPORT}/run_tests.sh" "${list}" "${OUTCOMES}/${shard}of${SHARDS}"
           ${EMULATOR} "${BINARY}")
  set_tests_properties("${run_${shard}}" PROPERTIES FIXTURES_SETUP "${run_${shard}}"
                       ENVIRONMENT "${ENVIRONMENT}")
endforeach()
