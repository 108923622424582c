# Cross-builds the Windows programs (x86-64 and i686, statically linked
# console executables) with mingw-w64, and tests the x86-64 one under Wine:
# its unit tests, and the same end-to-end expectations as the Linux program.
# The i686 program is built but not run: these machines' kernels run no
# 32-bit code.
include(ExternalProject)

find_program(WINE64 wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
find_program(WINE64 wine64)
if(NOT WINE64)
  message(FATAL_ERROR "wine64 not found (Debian: apt-get install wine64)")
endif()
find_program(MINGW_X86_64_CXX x86_64-w64-mingw32-g++-posix REQUIRED)

foreach(arch x86_64 i686)
  set(testing ON)
  if(arch STREQUAL "i686")
    set(testing OFF)
  endif()
  ExternalProject_Add(windows-${arch}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${arch}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DGROUPED_BUILD_BENCHMARKS=OFF
      -DBUILD_TESTING=${testing}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_CONFIGURE ON
    USES_TERMINAL_BUILD ON)
endforeach()

set(windowsBuild ${CMAKE_BINARY_DIR}/x86_64)
set(winePrefix ${CMAKE_BINARY_DIR}/wineprefix)
set(localeDir ${CMAKE_BINARY_DIR}/locales)
# Wine takes the Windows locale from LANG; the Unix locale it names must
# exist, so the tests compile theirs into the build tree as on Linux.
set(wineEnvironment
  "WINEPREFIX=${winePrefix}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=" "LOCPATH=${localeDir}")

enable_testing()
add_test(NAME windows.make_locales
  COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/make_locales.sh ${localeDir} ${PROJECT_SOURCE_DIR}/tests/locales)
set_tests_properties(windows.make_locales PROPERTIES FIXTURES_SETUP windows_locales)
add_test(NAME windows.wine_prefix COMMAND ${WINE64} wineboot --init)
# Every Wine test needs both, so the prefix's set-up carries the locales'.
set_tests_properties(windows.wine_prefix PROPERTIES
  FIXTURES_SETUP wine_prefix FIXTURES_REQUIRED windows_locales ENVIRONMENT "${wineEnvironment}" TIMEOUT 300)

add_test(NAME windows.unit_tests COMMAND ${WINE64} ${windowsBuild}/tests/unit_tests.exe)
set_tests_properties(windows.unit_tests PROPERTIES
  FIXTURES_REQUIRED wine_prefix ENVIRONMENT "${wineEnvironment}" TIMEOUT 600 RUN_SERIAL TRUE)

# The end-to-end tests are the Linux ones, built natively and pointed at the
# Windows program under Wine.
find_package(GTest REQUIRED)
include(GoogleTest)

# The compiler version the Windows program reports is its compiler's.
execute_process(COMMAND ${MINGW_X86_64_CXX} -dM -E -x c++ /dev/null OUTPUT_VARIABLE mingwMacros)
string(REGEX MATCH "#define __GNUC__ ([0-9]+)" _ "${mingwMacros}")
set(mingwMajor ${CMAKE_MATCH_1})
string(REGEX MATCH "#define __GNUC_MINOR__ ([0-9]+)" _ "${mingwMacros}")
set(mingwMinor ${CMAKE_MATCH_1})

add_executable(windows_program_output_test
  ${PROJECT_SOURCE_DIR}/tests/e2e/program_output_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/e2e/program_runner_posix.cpp)
target_compile_features(windows_program_output_test PRIVATE cxx_std_20)
target_include_directories(windows_program_output_test PRIVATE ${PROJECT_SOURCE_DIR})
string(JOIN "\",\"" wineEnvironmentList ${wineEnvironment})
target_compile_definitions(windows_program_output_test PRIVATE
  E2E_UNDER_WINE
  PROGRAM_LAUNCHER="${WINE64}"
  GROUPED_BENCH_PATH="${windowsBuild}/driver/grouped-bench.exe"
  NO_STDOUT_LAUNCHER="${windowsBuild}/tests/launch_without_stdout.exe"
  WINE_ENVIRONMENT="${wineEnvironmentList}"
  E2E_MODULE_NAME="grouped-bench.exe"
  E2E_PROGRAM_COMPILER_MAJOR=${mingwMajor}
  E2E_PROGRAM_COMPILER_MINOR=${mingwMinor})
target_link_libraries(windows_program_output_test PRIVATE GTest::gtest_main)
add_dependencies(windows_program_output_test windows-x86_64)
# One at a time: Wine keeps the user's locale settings in the prefix's
# registry and rewrites them when a program starts under another LANG, so two
# programs started at once under different locales can read each other's.
gtest_discover_tests(windows_program_output_test
  TEST_PREFIX windows.
  PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS e2e TIMEOUT 300 RUN_SERIAL TRUE
  DISCOVERY_TIMEOUT 60)
