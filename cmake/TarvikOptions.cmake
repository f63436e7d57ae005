# Build-wide options.
#   TARVIK_SANITIZE: "" (none), "address" (AddressSanitizer with
#   UndefinedBehaviorSanitizer, and the standard library's own checks of
#   indices and preconditions) or "thread" (ThreadSanitizer).
set(TARVIK_SANITIZE "" CACHE STRING "Sanitizer set: '', 'address' or 'thread'")
set_property(CACHE TARVIK_SANITIZE PROPERTY STRINGS "" address thread)

if(TARVIK_SANITIZE STREQUAL "address")
  set(TARVIK_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(TARVIK_SANITIZE STREQUAL "thread")
  set(TARVIK_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT TARVIK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "Unknown TARVIK_SANITIZE value '${TARVIK_SANITIZE}'")
endif()
if(TARVIK_SANITIZE_FLAGS)
  add_compile_options(${TARVIK_SANITIZE_FLAGS})
  add_link_options(${TARVIK_SANITIZE_FLAGS})
  # Line tables are all a sanitizer report needs to name file and line; full
  # debug information costs the sanitizer trees a third of their build time.
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
           "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()
# The sanitizer tree also has libstdc++ check operator[] on its containers,
# front() and back() of empty ones, and the preconditions of its algorithms;
# AddressSanitizer misses an index that stays inside a vector's capacity.
if(TARVIK_SANITIZE STREQUAL "address")
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

# Everything built here keeps its frame pointers; sampling profilers and the
# sanitizers' stack traces need them.
add_compile_options(-fno-omit-frame-pointer)

# Where run-time-loaded modules are placed in the build tree, one folder per
# kind, so that tests and the program find them without installing.
set(TARVIK_PLUGIN_DIR "${CMAKE_BINARY_DIR}/plugins")
