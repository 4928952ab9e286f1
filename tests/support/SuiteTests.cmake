# Registers each test suite of a googletest executable as one ctest entry, named "Suite.*" after
# the filter it runs. Tests of a suite share one process, and one X server of their own when any of
# them comes from a folder outside HEADLESS_FOLDERS (editor and kit tests move the pointer, take the
# focus and show windows); the others get DISPLAY=:999, a display that does not exist, so JUCE
# cannot attach to another test's X server. A failing test is named in its entry's output
# ("[  FAILED  ] Suite.Test"), a crash by the last "[ RUN      ]" line.
#
# zeph_add_suite_tests(TARGET OWN_DISPLAY script HEADLESS_FOLDERS folder... [TIMEOUT s])
# lists the suites after every build of TARGET, as gtest_discover_tests does with single tests.
# The same file, run with cmake -P, is that listing step.

if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(ZEPH_SUITE_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

    function(zeph_add_suite_tests target)
        cmake_parse_arguments(ARG "" "OWN_DISPLAY;TIMEOUT" "HEADLESS_FOLDERS" ${ARGN})
        if(NOT ARG_TIMEOUT)
            set(ARG_TIMEOUT 600)
        endif()
        set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
        set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
        string(REPLACE ";" "," headless "${ARG_HEADLESS_FOLDERS}")
        add_custom_command(TARGET ${target} POST_BUILD
            BYPRODUCTS "${tests_file}"
            COMMAND "${CMAKE_COMMAND}"
                -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
                -D "CTEST_FILE=${tests_file}"
                -D "OWN_DISPLAY=${ARG_OWN_DISPLAY}"
                -D "HEADLESS_FOLDERS=${headless}"
                -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
                -D "TIMEOUT=${ARG_TIMEOUT}"
                -P "${ZEPH_SUITE_TESTS_SCRIPT}"
            VERBATIM)
        file(WRITE "${include_file}"
            "if(EXISTS \"${tests_file}\")\n"
            "  include(\"${tests_file}\")\n"
            "else()\n"
            "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
    endfunction()
    return()
endif()

# Listing step: TEST_EXECUTABLE, CTEST_FILE, OWN_DISPLAY, HEADLESS_FOLDERS (comma-separated),
# WORKING_DIR, TIMEOUT.
cmake_minimum_required(VERSION 3.22)
string(REPLACE "," ";" headless_folders "${HEADLESS_FOLDERS}")
set(list_file "${CTEST_FILE}.json")
file(REMOVE "${list_file}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env DISPLAY=:999 "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${list_file}"
    WORKING_DIRECTORY "${WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${list_file}")
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}")
endif()
file(READ "${list_file}" listing)
file(REMOVE "${list_file}")

set(script "")
string(JSON suite_count LENGTH "${listing}" testsuites)
math(EXPR last_suite "${suite_count} - 1")
foreach(s RANGE ${last_suite})
    string(JSON suite GET "${listing}" testsuites ${s} name)
    string(JSON test_count LENGTH "${listing}" testsuites ${s} testsuite)
    math(EXPR last_test "${test_count} - 1")
    set(needs_display FALSE)
    foreach(t RANGE ${last_test})
        string(JSON file GET "${listing}" testsuites ${s} testsuite ${t} file)
        string(REGEX MATCH "tests/([^/]+)/[^/]+$" folder "${file}")
        if(NOT CMAKE_MATCH_1 IN_LIST headless_folders)
            set(needs_display TRUE)
        endif()
    endforeach()

    set(name "[==[${suite}.*]==]")
    if(needs_display)
        string(APPEND script "add_test(${name} [==[${OWN_DISPLAY}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] TIMEOUT ${TIMEOUT} LABELS display)\n")
    else()
        string(APPEND script "add_test(${name} [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] TIMEOUT ${TIMEOUT} LABELS headless ENVIRONMENT DISPLAY=:999)\n")
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
