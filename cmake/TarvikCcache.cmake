# Use ccache when it is installed. The base directory is the source root, so
# that a fresh clone in another folder still hits the cache (ccache rewrites
# absolute paths below it to relative ones).
find_program(TARVIK_CCACHE ccache)
if(TARVIK_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${TARVIK_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()
