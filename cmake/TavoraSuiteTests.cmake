# Run by CTest before the tests (see tavora_suite_tests in Tavora.cmake): lists the tests
# of one test program and registers one CTest test per test suite, "<prefix><Suite>",
# which runs the suite's tests in one process. A process per single test spent most of
# the suite's time starting and ending the sanitized programs. The tests of a
# parameterised suite ("<Instance>/<Suite>") are registered one by one,
# "<prefix><Suite>.<Test>": their tables (every decoder, every container) can run for
# minutes together and would hold up the run as one test.
#
# Variables: TAVORA_TEST_PROGRAM, TAVORA_TEST_PREFIX, TAVORA_TEST_LIST (the file written),
# TAVORA_TEST_ENVIRONMENT, TAVORA_CMAKE.

if(NOT EXISTS "${TAVORA_TEST_PROGRAM}")
    add_test("${TAVORA_TEST_PREFIX}NOT_BUILT" "${TAVORA_TEST_PROGRAM}")
    return()
endif()

if(NOT EXISTS "${TAVORA_TEST_LIST}" OR "${TAVORA_TEST_PROGRAM}" IS_NEWER_THAN "${TAVORA_TEST_LIST}" OR
   "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${TAVORA_TEST_LIST}")
    execute_process(
        COMMAND "${TAVORA_CMAKE}" -E env ${TAVORA_TEST_ENVIRONMENT}
                "${TAVORA_TEST_PROGRAM}" --gtest_list_tests
        OUTPUT_VARIABLE listing
        RESULT_VARIABLE listed
        TIMEOUT 120)
    if(NOT listed EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${TAVORA_TEST_PROGRAM} failed (${listed}):\n${listing}")
    endif()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(script "")
    set(suite "")
    foreach(line IN LISTS lines)
        # A suite line starts in the first column and ends with the point before its
        # tests; a typed or parameterised suite carries a comment after it. A test line is
        # indented, its name first.
        set(filter "")
        if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
            set(suite "${CMAKE_MATCH_1}")
            if(NOT suite MATCHES "/")
                set(filter "${suite}.*")
            endif()
        elseif(suite MATCHES "/" AND line MATCHES "^  ([^ ]+)")
            set(filter "${suite}.${CMAKE_MATCH_1}")
        endif()
        if(filter)
            string(REGEX REPLACE "\\.\\*$" "" name "${TAVORA_TEST_PREFIX}${filter}")
            string(APPEND script
                "add_test([==[${name}]==] [==[${TAVORA_TEST_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
                "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${TAVORA_TEST_ENVIRONMENT}]==])\n")
        endif()
    endforeach()
    file(WRITE "${TAVORA_TEST_LIST}" "${script}")
endif()
include("${TAVORA_TEST_LIST}")
