# The libc++ route against the package installed by consumer.install
# (PREFIX), built with libstdc++: the consumer configures with a warning
# that names both standard libraries, builds and runs on the header-only
# library; asking for an adapter by name fails at configure time. Prints
# "skipped" where clang 16 with libc++ 16 is not installed.
find_program(clang NAMES clang++-16)
if(NOT clang OR NOT EXISTS /usr/lib/llvm-16/include/c++/v1)
  message("skipped: clang++-16 with libc++ 16 is not installed")
  return()
endif()
set(flags "-stdlib=libc++ -fexperimental-library")
foreach(run IN ITEMS plain asking)
  set(buildDir ${BUILD_DIR}/${run})
  file(REMOVE_RECURSE ${buildDir})
  set(ask OFF)
  if(run STREQUAL "asking")
    set(ask ON)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${buildDir} -G Ninja -DCMAKE_BUILD_TYPE=Release
                          -DCMAKE_CXX_COMPILER=${clang} "-DCMAKE_CXX_FLAGS=${flags}" -DCMAKE_PREFIX_PATH=${PREFIX}
                          -DASK_FOR_AN_ADAPTER=${ask}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}")
  string(REPLACE "\n" " " flat "${output}")
  string(REGEX REPLACE " +" " " flat "${flat}")
  if(NOT flat MATCHES "this project builds with libc\\+\\+, and the package's adapters and grouping::fmt were built with libstdc\\+\\+")
    message(FATAL_ERROR "${run}: no warning naming both standard libraries:\n${output}")
  endif()
  if(run STREQUAL "asking")
    if(status EQUAL 0 OR NOT flat MATCHES "grouping::posix was built with libstdc\\+\\+ and this project builds with libc\\+\\+")
      message(FATAL_ERROR "asking for grouping::posix on libc++ configured, or failed without naming it:\n${output}")
    endif()
    message("asking for grouping::posix on libc++ fails at configure time, as it must")
  else()
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the header-only library did not configure on libc++:\n${output}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${buildDir} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${buildDir}/libcxx_example COMMAND_ERROR_IS_FATAL ANY)
    message("the header-only library builds and runs on libc++")
  endif()
endforeach()
