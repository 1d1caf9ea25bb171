# One line per test executable:
#
#   kelvoran_add_test(NAME SOURCES a.cpp ... LIBS lib ... [QTEST] [GTEST_MAIN]
#                     [ENV VAR=value ...] [DEFINES NAME=value ...] [INCLUDES dir ...])
#
# GoogleTest executables (the default) are listed case by case with gtest_discover_tests, and
# link gtest_main when GTEST_MAIN is given (otherwise the sources bring their own main).
# QTEST executables run as one ctest entry. Every test runs on Qt's offscreen platform unless
# ENV sets QT_QPA_PLATFORM itself; tests/support and tests/ui/support are on the include path.
function(kelvoran_add_test name)
    cmake_parse_arguments(T "QTEST;GTEST_MAIN" "" "SOURCES;LIBS;ENV;DEFINES;INCLUDES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_include_directories(${name} PRIVATE
        ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/tests/ui/support ${T_INCLUDES})
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
    set(env ${T_ENV})
    if(NOT env MATCHES "QT_QPA_PLATFORM=")
        list(PREPEND env QT_QPA_PLATFORM=offscreen)
    endif()
    if(T_QTEST)
        target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    else()
        if(T_GTEST_MAIN)
            target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
        else()
            target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
        endif()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${env}")
    endif()
endfunction()
