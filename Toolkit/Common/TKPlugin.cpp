#include "TKPlugin.h"

TKPlugin::TKPlugin(const TKPath& path) : mPath(path), mBundle(nullptr) {}

std::string TKPlugin::CodePath(const std::string& bundlePath) { return CFBundleCodePath(bundlePath); }

TKPlugin::~TKPlugin() { Unload(); }

bool TKPlugin::Load()
{
    if (mBundle)
        return true;
    __CFBundle* bundle = CFBundleCreate(mPath.GetURL());
    if (!bundle) {
        mLoadError = "not a bundle";
        return false;
    }
    if (!CFBundleLoadExecutable(bundle)) {
        mLoadError = bundle->lastError;
        CFRelease(bundle);
        return false;
    }
    mLoadError.clear();
    mBundle = bundle;
    return true;
}

void* TKPlugin::Resolve(const char* name)
{
    if (!mBundle || !name)
        return nullptr;
    return CFBundleGetFunctionPointerForName(mBundle, name);
}

bool TKPlugin::Unload()
{
    if (mBundle) {
        CFBundleUnloadExecutable(mBundle);
        CFRelease(mBundle);
        mBundle = nullptr;
    }
    return true;
}
