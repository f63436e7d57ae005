// Symbol export of the processing library.
//
// The library is built with hidden visibility; a class or function marked
// DARKROOM_EXPORT is part of its interface.
#pragma once

#define DARKROOM_EXPORT __attribute__((visibility("default")))
