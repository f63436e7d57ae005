#include "CFURL.h"

namespace {

std::string trimmed(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

CFURLRef make(std::string path, bool isDirectory)
{
    if (path.empty())
        return nullptr;
    auto* url = new __CFURL;
    url->path = trimmed(std::move(path));
    url->isDirectory = isDirectory;
    return url;
}

std::string lastComponent(const std::string& path)
{
    if (path == "/")
        return path;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CFURLRef CFURLCreateWithPath(const std::string& utf8Path, bool isDirectory) { return make(utf8Path, isDirectory); }

CFURLRef CFURLCreateWithFileSystemPath(CFStringRef path, bool isDirectory)
{
    return make(CFStringToUTF8(path), isDirectory);
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFURLRef url, CFStringRef component, bool isDirectory)
{
    if (!url)
        return nullptr;
    std::string comp = CFStringToUTF8(component);
    while (!comp.empty() && comp.front() == '/')
        comp.erase(comp.begin());
    if (comp.empty())
        return make(url->path, url->isDirectory);
    return make(url->path == "/" ? "/" + comp : url->path + "/" + comp, isDirectory);
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFURLRef url)
{
    if (!url)
        return nullptr;
    const std::string& p = url->path;
    if (p == "/")
        return make(p, true);
    const auto slash = p.rfind('/');
    if (slash == std::string::npos)
        return make(".", true);
    return make(slash == 0 ? "/" : p.substr(0, slash), true);
}

CFMutableStringRef CFURLCopyLastPathComponent(CFURLRef url)
{
    return CFStringCreateWithUTF8(url ? lastComponent(url->path) : std::string());
}

CFMutableStringRef CFURLCopyPathExtension(CFURLRef url)
{
    if (!url)
        return CFStringCreateMutable();
    const std::string name = lastComponent(url->path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return CFStringCreateMutable();
    return CFStringCreateWithUTF8(name.substr(dot + 1));
}

CFMutableStringRef CFURLCopyFileSystemPath(CFURLRef url)
{
    return CFStringCreateWithUTF8(url ? url->path : std::string());
}
