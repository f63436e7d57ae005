// Loads a plug-in bundle at run time and finds its exported C functions by
// name. Addresses from Resolve are valid only while the plug-in stays loaded.
#pragma once

#include "TKExport.h"
#include "TKPath.h"

#include <CFBundle.h>

class TK_EXPORT TKPlugin {
public:
    explicit TKPlugin(const TKPath& path);
    TKPlugin(const TKPlugin&) = delete;
    TKPlugin& operator=(const TKPlugin&) = delete;
    ~TKPlugin();

    // Loads the bundle's code; true on success and when already loaded.
    bool Load();
    void* Resolve(const char* name);
    bool Unload();

    bool IsLoaded() const { return mBundle != nullptr; }
    const TKPath& GetPath() const { return mPath; }
    // The code module a plug-in at `bundlePath` loads ("Name.bundle/Name.so",
    // or a bare "Name.so" itself); empty for a path that names no plug-in.
    static std::string CodePath(const std::string& bundlePath);
    // Why the last Load failed, for the caller's log.
    const char* GetLoadError() const { return mLoadError.c_str(); }

private:
    TKPath mPath;
    __CFBundle* mBundle;
    std::string mLoadError;
};
