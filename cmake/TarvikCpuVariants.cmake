# Kernels built for more than one instruction set, chosen at run time.
#
#   tarvik_add_cpu_variants(<target> <source>...)
#       Compiles each source twice into <target>: once for the baseline x86-64
#       set with TARVIK_CPU_NS=cpu_baseline, once for x86-64-v3 (-mavx2 -mfma
#       -mbmi2) with TARVIK_CPU_NS=cpu_v3. A source puts its kernels inside
#       `namespace TARVIK_CPU_NS`; the caller picks cpu_v3:: or cpu_baseline::
#       by ActiveCpuLevel(). Both copies are built with -ffp-contract=off so
#       that FMA never changes a floating-point result. The copies see the
#       target's include folders and definitions. Never -march=native: what
#       is built must run on every x86-64 processor.
#
#   tarvik_add_test_at_baseline(<test> [SHARDS <n>])
#       Registers the GoogleTest program <test> with CTest a second time, each
#       test (or each of n shards) prefixed "baseline." and run with
#       TARVIK_CPU_LEVEL=baseline, so the baseline copies are tested on a
#       processor that has the wider set.

set(TARVIK_CPU_FLAGS_baseline "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(TARVIK_CPU_FLAGS_v3 -mavx2 -mfma -mbmi2)
else()
  set(TARVIK_CPU_FLAGS_v3 "")
endif()

function(tarvik_add_cpu_variants target)
  foreach(level IN ITEMS baseline v3)
    set(objects ${target}_cpu_${level})
    if(NOT TARGET ${objects})
      add_library(${objects} OBJECT)
      tarvik_common_target_setup(${objects})
      target_include_directories(${objects} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
      target_compile_definitions(${objects} PRIVATE
        TARVIK_CPU_NS=cpu_${level}
        $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
      target_compile_options(${objects} PRIVATE -ffp-contract=off ${TARVIK_CPU_FLAGS_${level}})
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
    endif()
    target_sources(${objects} PRIVATE ${ARGN})
  endforeach()
endfunction()

function(tarvik_add_test_at_baseline test)
  cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
  if(ARG_SHARDS)
    tarvik_add_test_shards(${test} ${ARG_SHARDS} PREFIX "baseline." ENVIRONMENT "TARVIK_CPU_LEVEL=baseline")
    return()
  endif()
  gtest_discover_tests(${test} TEST_PREFIX "baseline." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "TARVIK_CPU_LEVEL=baseline")
endfunction()
