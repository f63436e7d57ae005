// Symbol export of the hardware layer: built with hidden visibility, so only
// declarations marked HC_EXPORT are its interface.
#pragma once

#define HC_EXPORT __attribute__((visibility("default")))
