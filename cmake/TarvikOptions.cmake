# Build-wide options.
#   TARVIK_SANITIZE: "" (none), "address" (AddressSanitizer with
#   UndefinedBehaviorSanitizer) or "thread" (ThreadSanitizer).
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
endif()

# Everything built here keeps its frame pointers; sampling profilers and the
# sanitizers' stack traces need them.
add_compile_options(-fno-omit-frame-pointer)

# Where run-time-loaded modules are placed in the build tree, one folder per
# kind, so that tests and the program find them without installing.
set(TARVIK_PLUGIN_DIR "${CMAKE_BINARY_DIR}/plugins")
