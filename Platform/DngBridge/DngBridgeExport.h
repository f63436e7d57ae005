#pragma once

// The bridge's exported interface; everything else stays inside the library.
#define DNGBRIDGE_EXPORT __attribute__((visibility("default")))
