# grouping_install_adapter(<name> <header> <source> <pkg-config requires> <libs>)
# Names the adapter library grouping_<name> grouping::<name> in the package
# and, when the package is installed, installs it with its header and
# writes its pkg-config file grouping-<name>.pc. Its target goes with those
# built against the package's standard library (groupingCompiledTargets).
function(grouping_install_adapter ADAPTER header ADAPTER_SOURCE ADAPTER_REQUIRES ADAPTER_LIBS)
  set_target_properties(grouping_${ADAPTER} PROPERTIES EXPORT_NAME ${ADAPTER})
  if(NOT GROUPING_INSTALL)
    return()
  endif()
  install(TARGETS grouping_${ADAPTER} EXPORT groupingCompiledTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/include/grouping/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/grouping)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/grouping-adapter.pc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/grouping-${ADAPTER}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/grouping-${ADAPTER}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
