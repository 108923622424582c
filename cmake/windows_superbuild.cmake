# Cross-builds the Windows programs (x86-64 and i686, statically linked
# console executables) with mingw-w64, and tests both under Wine: their unit
# tests, and the same end-to-end expectations as the Linux program. The i686
# program runs under Wine's 32-bit side, its 32-bit code under qemu-i386
# since these machines' kernels run none.
include(ExternalProject)

find_program(WINE64 wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
find_program(WINE64 wine64)
if(NOT WINE64)
  message(FATAL_ERROR "wine64 not found (Debian: apt-get install wine64)")
endif()

option(GROUPED_WINDOWS_I686_TESTS "Test the i686 Windows program under 32-bit Wine and qemu-i386" ON)
if(GROUPED_WINDOWS_I686_TESTS)
  find_program(QEMU_I386 qemu-i386)
  get_filename_component(wineLoaderDir "${WINE64}" REALPATH)
  get_filename_component(wineLoaderDir "${wineLoaderDir}" DIRECTORY)
  if(NOT QEMU_I386 OR NOT EXISTS "${wineLoaderDir}/wine")
    message(FATAL_ERROR "The i686 program's tests need Wine's 32-bit side and qemu-i386 (Debian: "
                        "dpkg --add-architecture i386, apt-get update, apt-get install wine32:i386 qemu-user); "
                        "-DGROUPED_WINDOWS_I686_TESTS=OFF builds that program without testing it")
  endif()
endif()

set(testedArchitectures x86_64)
foreach(arch x86_64 i686)
  set(testing ON)
  if(arch STREQUAL "i686")
    set(testing ${GROUPED_WINDOWS_I686_TESTS})
    if(testing)
      list(APPEND testedArchitectures i686)
    endif()
  endif()
  find_program(MINGW_${arch}_CXX ${arch}-w64-mingw32-g++-posix REQUIRED)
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

# The stock loader runs the x86-64 programs; the i686 ones go through a
# private copy of its folder whose preloader hands them to qemu-i386.
set(wineLoader_x86_64 ${WINE64})
if(GROUPED_WINDOWS_I686_TESTS)
  set(privateWine ${CMAKE_BINARY_DIR}/wine-i686)
  set(wineLoader_i686 ${privateWine}/lib/wine/wine64)
  # The preloader is written last, and the copied loaders keep their system
  # timestamps: it stands for the whole folder.
  add_custom_command(
    OUTPUT ${privateWine}/lib/wine/wine-preloader
    COMMAND ${CMAKE_COMMAND} -DWINE_LOADER_DIR=${wineLoaderDir} -DQEMU_I386=${QEMU_I386}
            -DDESTINATION=${privateWine} -P ${PROJECT_SOURCE_DIR}/cmake/wine_i686_loader.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/wine_i686_loader.cmake ${wineLoaderDir}/wine64 ${wineLoaderDir}/wine
    COMMENT "Private Wine loader folder for the i686 programs")
  add_custom_target(wine-i686-loader ALL DEPENDS ${privateWine}/lib/wine/wine-preloader)
endif()

set(localeDir ${CMAKE_BINARY_DIR}/locales)

enable_testing()
add_test(NAME windows.make_locales
  COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/make_locales.sh ${localeDir} ${PROJECT_SOURCE_DIR}/tests/locales)
# A fixture per architecture, set up by these locales and, side by side with
# them, that architecture's Wine prefix and session.
list(TRANSFORM testedArchitectures PREPEND wine_ OUTPUT_VARIABLE wineFixtures)
set_tests_properties(windows.make_locales PROPERTIES FIXTURES_SETUP "${wineFixtures}")

# The end-to-end tests are the Linux ones, built natively and pointed at the
# Windows program under Wine.
find_package(GTest REQUIRED)
include(GoogleTest)

foreach(arch IN LISTS testedArchitectures)
  set(windowsBuild ${CMAKE_BINARY_DIR}/${arch})
  set(loader ${wineLoader_${arch}})
  # Each architecture has a prefix of its own: the i686 one must be made by
  # the private loader (one made by the stock loader has no 32-bit system
  # folder), and two prefixes let the two architectures' tests run side by
  # side.
  if(arch STREQUAL "x86_64")
    set(winePrefix ${CMAKE_BINARY_DIR}/wineprefix)
  else()
    set(winePrefix ${CMAKE_BINARY_DIR}/wineprefix-${arch})
  endif()
  # Wine takes the Windows locale from LANG; the Unix locale it names must
  # exist, so the tests compile theirs into the build tree as on Linux.
  set(wineEnvironment
    "WINEPREFIX=${winePrefix}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=" "LOCPATH=${localeDir}")
  # One test at a time per prefix: Wine keeps the user's locale settings in
  # the prefix's registry and rewrites them when a program starts under
  # another LANG, so two programs started at once under different locales
  # can read each other's.
  set(prefixLock wineprefix_${arch})

  # The i686 prefix, the slowest set-up by far (its 32-bit half runs under
  # QEMU), starts first; its tests are the longest chain.
  add_test(NAME windows.${arch}.wine_prefix COMMAND ${loader} wineboot --init)
  set_tests_properties(windows.${arch}.wine_prefix PROPERTIES
    FIXTURES_SETUP wine_prefix_${arch} ENVIRONMENT "${wineEnvironment}" RESOURCE_LOCK ${prefixLock} TIMEOUT 300)
  if(arch STREQUAL "i686")
    set_tests_properties(windows.${arch}.wine_prefix PROPERTIES COST 1000)
  endif()
  # One Wine session per prefix for all its tests.
  set(session ${PROJECT_SOURCE_DIR}/cmake/wine_session.sh ${loader})
  add_test(NAME windows.${arch}.wine_session_start COMMAND ${session} start)
  set_tests_properties(windows.${arch}.wine_session_start PROPERTIES
    FIXTURES_REQUIRED wine_prefix_${arch} FIXTURES_SETUP wine_${arch} ENVIRONMENT "${wineEnvironment}"
    RESOURCE_LOCK ${prefixLock} TIMEOUT 300)
  add_test(NAME windows.${arch}.wine_session_stop COMMAND ${session} stop)
  set_tests_properties(windows.${arch}.wine_session_stop PROPERTIES
    FIXTURES_CLEANUP wine_${arch} ENVIRONMENT "${wineEnvironment}" RESOURCE_LOCK ${prefixLock} TIMEOUT 60)

  # Threads of a 32-bit program under Wine on qemu-i386 can lose Wine's
  # server connection ("wine client error ... Bad file descriptor"), so the
  # i686 run leaves out the tests that start threads; they run natively,
  # under ThreadSanitizer and in the x86-64 Windows program.
  set(suiteArguments "")
  if(arch STREQUAL "i686")
    set(suiteArguments
        --gtest_filter=-*.SharedByThreads*)
  endif()
  foreach(suitePath tests/unit_tests grouping/tests/grouping_tests grouping/tests/windows_locale_tests)
    get_filename_component(suite ${suitePath} NAME)
    add_test(NAME windows.${arch}.${suite} COMMAND ${loader} ${windowsBuild}/${suitePath}.exe ${suiteArguments})
    set_tests_properties(windows.${arch}.${suite} PROPERTIES
      FIXTURES_REQUIRED wine_${arch} ENVIRONMENT "${wineEnvironment}" TIMEOUT 600 RESOURCE_LOCK ${prefixLock})
  endforeach()

  # The compiler version the Windows program reports is its compiler's.
  execute_process(COMMAND ${MINGW_${arch}_CXX} -dM -E -x c++ /dev/null OUTPUT_VARIABLE mingwMacros)
  string(REGEX MATCH "#define __GNUC__ ([0-9]+)" _ "${mingwMacros}")
  set(mingwMajor ${CMAKE_MATCH_1})
  string(REGEX MATCH "#define __GNUC_MINOR__ ([0-9]+)" _ "${mingwMacros}")
  set(mingwMinor ${CMAKE_MATCH_1})

  set(outputTest windows_${arch}_program_output_test)
  add_executable(${outputTest}
    ${PROJECT_SOURCE_DIR}/tests/e2e/program_output_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/e2e/program_runner_posix.cpp)
  target_compile_features(${outputTest} PRIVATE cxx_std_20)
  target_include_directories(${outputTest} PRIVATE ${PROJECT_SOURCE_DIR})
  string(JOIN "\",\"" wineEnvironmentList ${wineEnvironment})
  target_compile_definitions(${outputTest} PRIVATE
    E2E_UNDER_WINE
    PROGRAM_LAUNCHER="${loader}"
    GROUPED_BENCH_PATH="${windowsBuild}/driver/grouped-bench.exe"
    NO_STDOUT_LAUNCHER="${windowsBuild}/tests/launch_without_stdout.exe"
    WINE_ENVIRONMENT="${wineEnvironmentList}"
    E2E_MODULE_NAME="grouped-bench.exe"
    E2E_PROGRAM_COMPILER_MAJOR=${mingwMajor}
    E2E_PROGRAM_COMPILER_MINOR=${mingwMinor})
  target_link_libraries(${outputTest} PRIVATE GTest::gtest_main)
  add_dependencies(${outputTest} windows-${arch})
  gtest_discover_tests(${outputTest}
    TEST_PREFIX windows.${arch}.
    PROPERTIES FIXTURES_REQUIRED wine_${arch} LABELS e2e TIMEOUT 300 RESOURCE_LOCK ${prefixLock}
    DISCOVERY_TIMEOUT 60)
endforeach()
