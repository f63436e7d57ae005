// Symbol export of the camera core library: built with hidden visibility, so
// only declarations marked CC_EXPORT are its interface.
#pragma once

#define CC_EXPORT __attribute__((visibility("default")))
