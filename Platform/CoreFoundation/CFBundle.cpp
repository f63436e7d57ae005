#include "CFBundle.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

bool isRegularFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

__CFBundle::~__CFBundle()
{
    if (handle)
        ::dlclose(handle);
}

std::string CFBundleCodePath(const std::string& path)
{
    if (endsWith(path, ".bundle")) {
        const auto slash = path.rfind('/');
        const std::string folderName = slash == std::string::npos ? path : path.substr(slash + 1);
        return path + "/" + folderName.substr(0, folderName.size() - 7) + ".so";
    }
    return endsWith(path, ".so") ? path : std::string();
}

CFBundleRef CFBundleCreate(CFURLRef url)
{
    if (!url)
        return nullptr;
    const std::string& path = url->path;
    const bool folder = endsWith(path, ".bundle");
    const std::string executable = CFBundleCodePath(path);
    if (executable.empty() || (folder && !isFolder(path)) || !isRegularFile(executable))
        return nullptr;
    auto* bundle = new __CFBundle;
    bundle->bundlePath = path;
    bundle->executablePath = executable;
    return bundle;
}

bool CFBundleLoadExecutable(CFBundleRef bundle)
{
    if (!bundle)
        return false;
    if (bundle->handle)
        return true;
    bundle->handle = ::dlopen(bundle->executablePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!bundle->handle) {
        const char* err = ::dlerror();
        bundle->lastError = err ? err : "unknown error";
        return false;
    }
    return true;
}

bool CFBundleIsExecutableLoaded(CFBundleRef bundle) { return bundle && bundle->handle; }

void CFBundleUnloadExecutable(CFBundleRef bundle)
{
    if (bundle && bundle->handle) {
        ::dlclose(bundle->handle);
        bundle->handle = nullptr;
    }
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, const char* name)
{
    if (!bundle || !bundle->handle || !name)
        return nullptr;
    return ::dlsym(bundle->handle, name);
}
