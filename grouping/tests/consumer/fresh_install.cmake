# Configures the library alone (SOURCE_DIR, the library's own project) in
# BUILD_DIR with the library folder LIBDIR, builds it with CXX, CXX_FLAGS
# and BUILD_TYPE (the calling build's, Release where it has none: a
# sanitizer build's optimised install took four minutes to compile), and
# installs it into PREFIX after removing what an earlier run put there, so
# the consumer sees only this build's files.
if(NOT BUILD_TYPE)
  set(BUILD_TYPE Release)
endif()
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G Ninja "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
                        "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
                        "-DCMAKE_INSTALL_LIBDIR=${LIBDIR}" "-DCMAKE_INSTALL_PREFIX=${PREFIX}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" COMMAND_ERROR_IS_FATAL ANY)
# regroup is installed with the package, and runs.
execute_process(COMMAND "${PREFIX}/bin/regroup" --version OUTPUT_VARIABLE regroupVersion RESULT_VARIABLE regroupResult)
if(NOT regroupResult EQUAL 0 OR NOT regroupVersion MATCHES "^regroup \\(grouping\\) ")
  message(FATAL_ERROR "the installed regroup does not run: ${regroupResult} ${regroupVersion}")
endif()
