// The process-wide single instance of a class of the layer, made on first use
// and destroyed on request. The instance lives in the library (Slot() is
// defined for each class in the library's sources), so every caller sees the same one.
#pragma once

#include "HCExport.h"

#include <memory>

template <class T> class HC_EXPORT HCSingleton {
public:
    static T& GetInstance()
    {
        std::unique_ptr<T>& slot = Slot();
        if (!slot)
            slot.reset(new T);
        return *slot;
    }
    static bool HasInstance() { return Slot() != nullptr; }
    static void DestroyInstance() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot();
};
