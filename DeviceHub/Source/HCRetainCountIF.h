// A reference count: the object destroys itself when its last holder lets go.
#pragma once

#include "HCExport.h"

#include <cstdint>

class HC_EXPORT HCRetainCountIF {
public:
    virtual ~HCRetainCountIF() noexcept(false);
    virtual std::uint32_t GetRetainCount() const = 0;
    virtual std::uint32_t Retain() = 0;
    virtual std::uint32_t Release() = 0;
    virtual void DestroySelf() = 0;
};

// Holds a reference for its lifetime. When the object is already going (its
// Retain answers 0) the guard holds nothing and gives nothing back.
class HC_EXPORT HCRetainCountAutoRetain {
public:
    explicit HCRetainCountAutoRetain(HCRetainCountIF& object);
    virtual ~HCRetainCountAutoRetain();
    HCRetainCountAutoRetain(const HCRetainCountAutoRetain&) = delete;
    HCRetainCountAutoRetain& operator=(const HCRetainCountAutoRetain&) = delete;

    bool Holds() const { return mRetained; }

private:
    HCRetainCountIF& mObject;
    bool mRetained;
};
