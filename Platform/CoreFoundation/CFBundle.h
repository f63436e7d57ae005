// Run-time-loaded code modules, the stand-in for the platform's bundles.
//
// A bundle is either a folder "Name.bundle" holding the module "Name.so", or a
// bare shared object "Name.so". Its code is loaded with dlopen (RTLD_NOW, so a
// module with unresolved symbols is refused at load, and RTLD_LOCAL, so one
// module's symbols never satisfy another's).
#pragma once

#include "CFURL.h"

#include <string>

struct __CFBundle : CFObject {
    std::string bundlePath;
    std::string executablePath;
    void* handle = nullptr;
    std::string lastError;
    ~__CFBundle() override;
};

using CFBundleRef = __CFBundle*;

// The module of the bundle at `path`: "Name.so" inside a "Name.bundle"
// folder, or `path` itself for a bare shared object; empty for anything else.
// Names only: nothing is looked up on disk.
std::string CFBundleCodePath(const std::string& path);

// Null when the location names neither form of bundle.
CFBundleRef CFBundleCreate(CFURLRef url);
bool CFBundleLoadExecutable(CFBundleRef bundle);
bool CFBundleIsExecutableLoaded(CFBundleRef bundle);
void CFBundleUnloadExecutable(CFBundleRef bundle);
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, const char* name);
