include(GoogleTest)

# kis_add_test(<name> SOURCES <files...> LIBS <targets...> [RESOURCE_LOCK <name>] [ONE_PROCESS])
# One GoogleTest executable whose cases CTest runs one by one, in parallel; cases that share a
# resource (RESOURCE_LOCK) run one after the other. ONE_PROCESS runs all cases in one process
# instead, for cases that share an expensive fixture (a Firebird server) started once.
function(kis_add_test name)
    cmake_parse_arguments(ARG "ONE_PROCESS" "TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kis_test_support ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(lock)
    if(ARG_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(ARG_ONE_PROCESS)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                             ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
        return()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ${lock})
endfunction()
