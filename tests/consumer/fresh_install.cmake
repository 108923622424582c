# Installs the build in BUILD_DIR into PREFIX, after removing what an
# earlier run put there, so the consumer sees only this build's files.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" COMMAND_ERROR_IS_FATAL ANY)
