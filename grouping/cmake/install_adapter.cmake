# grouping_install_adapter(<name> <header> <source> <pkg-config requires> <libs>)
# Installs the adapter library grouping_<name> as grouping::<name> with its
# header, and writes its pkg-config file grouping-<name>.pc.
function(grouping_install_adapter ADAPTER header ADAPTER_SOURCE ADAPTER_REQUIRES ADAPTER_LIBS)
  set_target_properties(grouping_${ADAPTER} PROPERTIES EXPORT_NAME ${ADAPTER})
  install(TARGETS grouping_${ADAPTER} EXPORT groupingTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/grouping/include/grouping/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/grouping)
  configure_file(${PROJECT_SOURCE_DIR}/grouping/cmake/grouping-adapter.pc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/grouping-${ADAPTER}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/grouping-${ADAPTER}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
