// Reference-counted platform objects: the base of the string, URL and bundle
// stand-ins. Objects start with one reference; CFRelease of the last one
// deletes them.
#pragma once

#include <atomic>
#include <cstdint>

using CFIndex = long;

struct CFRange {
    CFIndex location;
    CFIndex length;
};

constexpr CFIndex kCFNotFound = -1;

// Text encodings the system uses. Every value other than UTF-8 is treated as
// Mac Roman by the Toolkit; these two are all the stand-in knows.
using CFStringEncoding = std::uint32_t;
constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;

struct CFObject {
    mutable std::atomic<long> refCount{1};
    virtual ~CFObject() = default;
};

// Add or drop one reference. Both accept null.
const CFObject* CFRetain(const CFObject* object);
void CFRelease(const CFObject* object);
