# Helpers shared by every deliverable: one target per deliverable directory, sources
# found in its area folders, tests in tests/, benchmarks in bench/.

set(TAVORA_WARNINGS -Wall -Wextra)

# Collects the files of one kind (default *.cpp) in a deliverable's top and its area
# folders (every subfolder except tests/ and bench/).
function(tavora_collect_sources out dir)
    set(pattern "*.cpp")
    if(ARGC GREATER 2)
        set(pattern "${ARGV2}")
    endif()
    file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/${pattern}")
    list(FILTER all EXCLUDE REGEX "${dir}/(tests|bench)/")
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# tavora_library(NAME SHARED|STATIC [LINKS libs...])
function(tavora_library name kind)
    cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    tavora_collect_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
    tavora_collect_sources(headers "${CMAKE_CURRENT_SOURCE_DIR}" "*.h")
    add_library(${name} ${kind} ${sources} ${headers})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${TAVORA_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    set_property(GLOBAL APPEND PROPERTY TAVORA_DELIVERABLES ${name})
endfunction()

# Writes the link map that scripts/check-links.py reads (each deliverable's kind, folder,
# built file and the targets of the system it links) and registers the check as a test:
# a deliverable that includes another's header names it in its own links, and each
# library given here is built once, into one shared library.
function(tavora_link_check)
    if(NOT TAVORA_TESTS)
        return()
    endif()
    get_property(deliverables GLOBAL PROPERTY TAVORA_DELIVERABLES)
    set(map "")
    foreach(target ${deliverables})
        get_target_property(kind ${target} TYPE)
        get_target_property(links ${target} LINK_LIBRARIES)
        set(ours "")
        foreach(link ${links})
            if(link IN_LIST deliverables)
                list(APPEND ours ${link})
            endif()
        endforeach()
        set(file "")
        if(kind STREQUAL "SHARED_LIBRARY")
            set(file "$<TARGET_FILE:${target}>")
        endif()
        string(APPEND map "deliverable\t${target}\t${kind}\t$<TARGET_PROPERTY:${target},SOURCE_DIR>\t${file}\t${ours}\n")
    endforeach()
    foreach(target ${ARGN})
        string(APPEND map "single\t${target}\t$<TARGET_OBJECTS:${target}>\n")
    endforeach()
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/tavora-links.txt" CONTENT "${map}")
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME build.LinkCheck.DeliverablesLinkWhatTheyInclude
             COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/check-links.py"
                     "${CMAKE_BINARY_DIR}")
endfunction()

# One test program per deliverable; each of its test suites is registered with CTest as
# "<deliverable>.<Suite>" and runs in one process. With RECURSE the tests are also gathered
# from the subfolders of tests/ (one per area, as the program has them); without it a
# subfolder of tests/ holds a program or library of its own that the deliverable builds
# itself.
function(tavora_tests name)
    if(NOT TAVORA_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "RECURSE" "" "LINKS" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
    else()
        file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
    endif()
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    target_compile_options(${name}_tests PRIVATE ${TAVORA_WARNINGS})
    target_include_directories(${name}_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_LINKS} GTest::gtest GTest::gmock
                          GTest::gtest_main Threads::Threads)
    target_compile_definitions(${name}_tests PRIVATE
        TAVORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    tavora_suite_tests(${name}_tests "${name}.")
endfunction()

# Registers the test suites of a test program with CTest, one test per suite named
# "<prefix><Suite>", listed from the built program each time CTest starts.
function(tavora_suite_tests target prefix)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(TAVORA_TEST_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(TAVORA_TEST_PREFIX [==[${prefix}]==])
set(TAVORA_TEST_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(TAVORA_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen TZ=UTC)
set(TAVORA_CMAKE [==[${CMAKE_COMMAND}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TavoraSuiteTests.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# One benchmark program per deliverable, built but never run by the tests. WIDGETS gives
# it the shared widgets application and the main that ends it before Qt's global objects.
function(tavora_bench name)
    if(NOT TAVORA_BENCH)
        return()
    endif()
    cmake_parse_arguments(ARG "WIDGETS" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp")
    if(NOT sources)
        return()
    endif()
    set(widgets_bench "${PROJECT_SOURCE_DIR}/tqgui4/bench")
    if(ARG_WIDGETS)
        list(APPEND sources "${widgets_bench}/BenchMain.cpp")
        list(REMOVE_DUPLICATES sources)
    endif()
    add_executable(${name}_bench ${sources})
    if(ARG_WIDGETS)
        target_include_directories(${name}_bench PRIVATE "${widgets_bench}")
    endif()
    target_compile_options(${name}_bench PRIVATE ${TAVORA_WARNINGS})
    target_link_libraries(${name}_bench PRIVATE ${name} ${ARG_LINKS} benchmark::benchmark
                          benchmark::benchmark_main)
endfunction()
