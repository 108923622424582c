# Optional peers of a benchmark: a peer whose package this machine lacks is
# left out, and both the configure step and the benchmark name the package
# to install.

# optional_peer(<benchmark> <found> "<package> (install <Debian package>)"
#               SOURCES <source>... [LIBRARIES <library>...]
#               [INCLUDES <folder>...] [DEFINITIONS <definition>...])
# The peer's sources and libraries where the variable <found> is true;
# else the package is named among the benchmark's missing peers.
function(optional_peer benchmark found package)
  cmake_parse_arguments(PARSE_ARGV 3 peer "" "" "SOURCES;LIBRARIES;INCLUDES;DEFINITIONS")
  if(${found})
    target_sources(${benchmark} PRIVATE ${peer_SOURCES})
    target_link_libraries(${benchmark} PRIVATE ${peer_LIBRARIES})
    target_include_directories(${benchmark} SYSTEM PRIVATE ${peer_INCLUDES})
    target_compile_definitions(${benchmark} PRIVATE ${peer_DEFINITIONS})
  else()
    set_property(TARGET ${benchmark} APPEND PROPERTY MISSING_PEERS "${package}")
  endif()
endfunction()

# missing_peers(<benchmark>): prints the benchmark's missing peers and
# defines MISSING_PEERS for it, their names as a list of string literals
# ending in "" (for `for (const char* missing : {MISSING_PEERS})`).
function(missing_peers benchmark)
  get_target_property(missing ${benchmark} MISSING_PEERS)
  if(NOT missing)
    set(missing "")
  endif()
  if(missing)
    list(JOIN missing ", " missingText)
    message(STATUS "${benchmark} leaves out the peers of missing packages: ${missingText}")
  endif()
  list(TRANSFORM missing PREPEND "\"")
  list(TRANSFORM missing APPEND "\"")
  list(APPEND missing "\"\"")
  list(JOIN missing ", " missing)
  target_compile_definitions(${benchmark} PRIVATE MISSING_PEERS=${missing})
endfunction()
