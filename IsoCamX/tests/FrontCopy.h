// A private copy of the front library, loaded on its own from a temporary
// folder with a stand-in IsoCam beside it (or none), so that each test starts
// with a fresh front library whose IsoCam the test controls.
#pragma once

#include "FakeIsoCam.h"
#include "IsoCamX.h"
#include "TestSupport.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

class FrontCopy {
public:
    // isoCam: the file copied in as libIsoCam.so, or null for none.
    explicit FrontCopy(const char* isoCam)
    {
        std::filesystem::copy_file(ISOCAMX_LIBRARY, mFolder / "libIsoCamX.so");
        if (isoCam) {
            std::filesystem::copy_file(isoCam, mFolder / "libIsoCam.so");
            // Loaded here first, the front library's load of the same file
            // finds this instance.
            mIsoCam = dlopen((mFolder / "libIsoCam.so").c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!mIsoCam)
                throw std::runtime_error(dlerror());
        }
        mFront = dlopen((mFolder / "libIsoCamX.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!mFront)
            throw std::runtime_error(dlerror());
    }
    ~FrontCopy()
    {
        dlclose(mFront);
        if (mIsoCam)
            dlclose(mIsoCam);
    }
    FrontCopy(const FrontCopy&) = delete;
    FrontCopy& operator=(const FrontCopy&) = delete;

    // The copy's export of this name, as the type of the declared function:
    // Get(&FireC_Init, "FireC_Init").
    template <class Function>
    Function Get(Function, const char* name) const
    {
        void* address = dlsym(mFront, name);
        if (!address)
            throw std::runtime_error(std::string("no export ") + name);
        return reinterpret_cast<Function>(address);
    }

    FakeIsoCam& Fake() const
    {
        auto state = reinterpret_cast<FakeIsoCamStateFunction>(dlsym(mIsoCam, "FakeIsoCamState"));
        if (!state)
            throw std::runtime_error("the stand-in IsoCam is not loaded");
        return *state();
    }

private:
    TempFolder mFolder;
    void* mFront = nullptr;
    void* mIsoCam = nullptr;
};
