# Small helpers that keep each folder's CMakeLists.txt a few lines long.
#
#   tarvik_add_library(<name> [SHARED|STATIC|OBJECT] SOURCES ... [INCLUDES ...]
#                      [LINK ...] [PRIVATE_LINK ...] [DEFINES ...])
#       A library of our own code: C++17, warnings as errors, hidden symbol
#       visibility (exports go through each library's export macro), PIC.
#       INCLUDES are public include folders, relative to the calling folder.
#       DEFINES are private compile definitions (the export macro switch).
#
#   tarvik_add_plugin(<name> KIND <folder> SOURCES ... [LINK ...] [BARE])
#       A run-time-loaded module: <plugins>/<folder>/<name>.bundle/<name>.so,
#       or <plugins>/<folder>/<name>.so with BARE. Linked -Bsymbolic so that
#       its own symbols never bind to another module's copies.
#
#   tarvik_add_test(<name> SOURCES ... [LINK ...] [WHOLE [PROCESSORS <n>]] [SHARDS <n>])
#       A GoogleTest program registered with CTest, one CTest entry per test;
#       with WHOLE the program is one CTest entry, for tests that share a
#       costly set-up made once per program (a GoogleTest environment); with
#       SHARDS n entries <name>.shard<i>, each running every n-th test in one
#       process, for a program of many short tests whose start under a
#       sanitizer costs more than most of its tests. PROCESSORS n (with
#       WHOLE) tells CTest the program keeps n processors busy, for programs
#       whose many threads run against a device driver's real-time
#       time-outs: a parallel run then starts fewer programs beside them.
#
#   tarvik_add_test_shards(<name> <n> [PREFIX <p>] [ENVIRONMENT <var=value>...])
#       Registers the program's n shards (as SHARDS does) once more.
#
#   tarvik_add_benchmark(<name> SOURCES ... [LINK ...])
#       A Google Benchmark program (built only when the library is present).
#
#   tarvik_conversion_warnings(<target> ...)
#       Implicit conversions that may change a value or its sign are errors
#       in the targets' own sources (-Wconversion -Wsign-conversion): for the
#       libraries that handle what a device sends.

function(tarvik_apply_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Werror -Wnon-virtual-dtor>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wshadow=local>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Werror>)
endfunction()

function(tarvik_conversion_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:C,CXX>:-Wconversion -Wsign-conversion>)
  endforeach()
endfunction()

# Shared objects must resolve every symbol at link time. Clang links the
# sanitizer runtimes into executables only, so its sanitized shared objects
# leave those symbols open: the check is skipped there.
function(tarvik_no_undefined target)
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND TARVIK_SANITIZE_FLAGS))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

function(tarvik_common_target_setup target)
  tarvik_apply_warnings(${target})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
endfunction()

# Include folders named relative to the calling folder.
function(tarvik_include_folders target scope)
  foreach(inc IN LISTS ARGN)
    target_include_directories(${target} ${scope} "${CMAKE_CURRENT_SOURCE_DIR}/${inc}")
  endforeach()
endfunction()

function(tarvik_add_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC;OBJECT" "" "SOURCES;INCLUDES;LINK;PRIVATE_LINK;DEFINES" ${ARGN})
  set(kind SHARED)
  if(ARG_STATIC)
    set(kind STATIC)
  elseif(ARG_OBJECT)
    set(kind OBJECT)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  tarvik_common_target_setup(${name})
  tarvik_include_folders(${name} PUBLIC ${ARG_INCLUDES})
  if(ARG_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  endif()
  if(ARG_PRIVATE_LINK)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINK})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  if(kind STREQUAL "SHARED")
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
    tarvik_no_undefined(${name})
  endif()
endfunction()

function(tarvik_add_plugin name)
  cmake_parse_arguments(ARG "BARE" "KIND" "SOURCES;LINK;INCLUDES;DEFINES" ${ARGN})
  if(NOT ARG_KIND)
    message(FATAL_ERROR "tarvik_add_plugin(${name}): KIND <folder> is required")
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  tarvik_common_target_setup(${name})
  tarvik_include_folders(${name} PRIVATE ${ARG_INCLUDES})
  if(ARG_LINK)
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  set(dir "${TARVIK_PLUGIN_DIR}/${ARG_KIND}")
  if(NOT ARG_BARE)
    set(dir "${dir}/${name}.bundle")
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY "${dir}")
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
  tarvik_no_undefined(${name})
endfunction()

# The AddressSanitizer tree's programs carry that sanitizer's run-time
# defaults (see the source for why).
function(tarvik_sanitizer_defaults name)
  if(TARVIK_SANITIZE STREQUAL "address")
    target_sources(${name} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp")
  endif()
endfunction()

function(tarvik_add_test_shards name count)
  cmake_parse_arguments(ARG "" "PREFIX" "ENVIRONMENT" ${ARGN})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    set(test "${ARG_PREFIX}${name}.shard${i}")
    add_test(NAME ${test} COMMAND ${name})
    set(environment GTEST_TOTAL_SHARDS=${count} GTEST_SHARD_INDEX=${i} ${ARG_ENVIRONMENT})
    set_tests_properties(${test} PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}")
  endforeach()
endfunction()

function(tarvik_add_test name)
  cmake_parse_arguments(ARG "WHOLE" "SHARDS;PROCESSORS" "SOURCES;LINK;INCLUDES;DEFINES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tarvik_apply_warnings(${name})
  tarvik_sanitizer_defaults(${name})
  tarvik_include_folders(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TARVIK_PLUGIN_DIR="${TARVIK_PLUGIN_DIR}"
    TARVIK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    ${ARG_DEFINES})
  # In the sanitizer trees the test programs' own code is not optimised: the
  # libraries under test keep -O2, and a test file full of expectations
  # compiles five times faster at -O0, which is most of these trees' build.
  if(TARVIK_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(ARG_SHARDS)
    tarvik_add_test_shards(${name} ${ARG_SHARDS})
    return()
  endif()
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    if(ARG_PROCESSORS)
      set_tests_properties(${name} PROPERTIES PROCESSORS ${ARG_PROCESSORS})
    endif()
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

function(tarvik_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;INCLUDES" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  tarvik_apply_warnings(${name})
  tarvik_include_folders(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} benchmark::benchmark benchmark::benchmark_main)
endfunction()

#   tarvik_add_fuzzer(<name> SOURCES ... [LINK ...] [INCLUDES ...]
#                     [CORPUS <folder>] [RUNS <n>])
#       A fuzz target defining LLVMFuzzerTestOneInput. With clang and
#       TARVIK_FUZZ=ON it links libFuzzer; otherwise it links a small driver
#       that replays the corpus files (all but the folder's README.md) and
#       then n pseudo-random inputs (2000 unless RUNS says otherwise, for
#       targets whose every input costs a round trip to a simulated device),
#       and is registered with CTest as fuzz.<name> (except in the
#       ThreadSanitizer tree) so every test run replays the corpus under the
#       sanitizers.
option(TARVIK_FUZZ "Build fuzz targets with libFuzzer (clang only)" OFF)
if(TARVIK_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Every library is instrumented for coverage, so the fuzzer sees the paths
  # it reaches inside them, not only in the target's own file.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
function(tarvik_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;RUNS" "SOURCES;LINK;INCLUDES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tarvik_apply_warnings(${name})
  tarvik_sanitizer_defaults(${name})
  tarvik_include_folders(${name} PRIVATE ${ARG_INCLUDES})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/fuzz/driver")
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  if(TARVIK_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE "${CMAKE_SOURCE_DIR}/fuzz/driver/FuzzMain.cpp")
    # The replay looks for memory faults and undefined behaviour; the
    # ThreadSanitizer tree runs the tests written for threads instead.
    if(TARVIK_SANITIZE STREQUAL "thread")
      return()
    endif()
    set(corpus_files)
    if(ARG_CORPUS)
      file(GLOB corpus_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS}/*")
      list(FILTER corpus_files EXCLUDE REGEX "/README\\.md$")
    endif()
    add_test(NAME fuzz.${name} COMMAND ${name} ${corpus_files})
    # An input may make a reader ask for memory, never for a block far beyond
    # what any real file needs: such a request fails the replay.
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::max_allocation_size_mb=128")
    if(ARG_RUNS)
      set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "TARVIK_FUZZ_RUNS=${ARG_RUNS}")
    endif()
  endif()
endfunction()

#   tarvik_add_subdirectories()
#       Adds every subfolder of the calling folder that has a CMakeLists.txt,
#       in name order (Platform/, bench/ and fuzz/ grow one folder at a time).
function(tarvik_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
