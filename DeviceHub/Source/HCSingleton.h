// The process-wide single instance of a class of the layer, made on first use
// and destroyed on request. The instance lives in the library (Slot() is
// defined for each class in the library's sources), so every caller sees the same one.
// The slot is cleared before the instance is destroyed, and read atomically,
// so the instance's own threads may ask whether it is there while it goes.
#pragma once

#include "HCExport.h"

#include <atomic>

template <class T> class HC_EXPORT HCSingleton {
public:
    static T& GetInstance()
    {
        std::atomic<T*>& slot = Slot();
        T* instance = slot.load();
        if (instance == nullptr) {
            instance = new T;
            slot.store(instance);
        }
        return *instance;
    }
    static bool HasInstance() { return Slot().load() != nullptr; }
    static void DestroyInstance() { delete Slot().exchange(nullptr); }

private:
    static std::atomic<T*>& Slot();
};
