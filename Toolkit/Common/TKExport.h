// Symbol export of the Toolkit and Diagnostic libraries.
//
// Everything is built with hidden visibility; a declaration marked with one of
// these macros is part of its library's interface.
//
// The Diagnostic library compiles its own copy of the Toolkit sources it needs
// (strings, paths, files, log file, locks). In that copy TK_EXPORT is empty, so
// the copies stay private to Diagnostic and never clash with the Toolkit's
// exported ones; objects made by either copy have the same layout, so a caller
// may use the Toolkit's functions on a TKLogFile that Diagnostic returns.
//
// DIAG_EXPORT marks what only the Diagnostic library provides: the debug
// tables and functions, the exception family and the text-message registry.
// The exception classes are exported from Diagnostic alone, so that their
// type information is one and `catch` by type works across libraries.
#pragma once

#define TK_VISIBLE __attribute__((visibility("default")))

#if defined(TARVIK_BUILDING_DIAGNOSTIC)
#define TK_EXPORT
#else
#define TK_EXPORT TK_VISIBLE
#endif

#define DIAG_EXPORT TK_VISIBLE
