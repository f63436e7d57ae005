#include "TKPath.h"

#include "TKFileNameRules.h"
#include "XErr.h"

#include <string>

namespace {

constexpr const char* kSourceFile = "Toolkit/Posix/TKPath";


// Takes ownership of a platform string and hands back its text.
TKString consume(__CFString* s)
{
    TKString text(s);
    CFRelease(s);
    return text;
}

} // namespace

TKPath::TKPath() : mURL(nullptr) {}

TKPath::TKPath(const TKString& posixPath) : mURL(CFURLCreateWithFileSystemPath(posixPath, false)) {}

TKPath::TKPath(FSRef ref) : mURL(nullptr)
{
    bool folder = false;
    FSRef checked;
    if (FSPathMakeRef(ref.path.c_str(), &checked, &folder) != noErr)
        checked = ref;
    mURL = CFURLCreateWithPath(checked.path, folder);
}

TKPath::TKPath(AliasRecord** alias) : mURL(nullptr)
{
    FSRef target;
    bool changed = false;
    const OSErr err = FSResolveAlias(nullptr, alias, &target, &changed);
    if (err != noErr)
        tk_raise(XFileErr(err), kSourceFile, __LINE__);
    *this = TKPath(target);
}

TKPath::TKPath(const __CFURL* url) : mURL(url)
{
    CFRetain(mURL);
}

TKPath::TKPath(const TKPath& other) : mURL(other.mURL)
{
    CFRetain(mURL);
}

TKPath::~TKPath() { CFRelease(mURL); }

void TKPath::Adopt(const __CFURL* url)
{
    CFRelease(mURL);
    mURL = url;
}

TKPath& TKPath::operator=(const TKPath& other)
{
    if (mURL != other.mURL) {
        CFRetain(other.mURL);
        Adopt(other.mURL);
    }
    return *this;
}

TKPath& TKPath::operator=(const __CFURL* url)
{
    if (mURL != url) {
        CFRetain(url);
        Adopt(url);
    }
    return *this;
}

void TKPath::ClearPath() { Adopt(nullptr); }

bool TKPath::HasPath() const { return mURL != nullptr; }

bool TKPath::operator==(const TKPath& other) const { return GetFilePath() == other.GetFilePath(); }

void TKPath::GetFilePath(TKString& text) const
{
    if (!mURL) {
        text.Clear();
        return;
    }
    text = consume(CFURLCopyFileSystemPath(mURL));
}

TKString TKPath::GetFilePath() const
{
    TKString text;
    GetFilePath(text);
    return text;
}

int TKPath::GetFilePath(unsigned char* buffer, unsigned int size) const
{
    FSRef ref;
    if (!GetFSRef(ref))
        return fnfErr;
    return FSRefMakePath(&ref, buffer, size);
}

bool TKPath::GetFSRef(FSRef& ref) const
{
    return mURL && FSPathMakeRef(mURL->path.c_str(), &ref, nullptr) == noErr;
}

bool TKPath::GetParentFSRef(FSRef& ref) const
{
    if (!mURL)
        return false;
    TKPath parent;
    GetParentFileSpecifier(parent);
    return parent.GetFSRef(ref);
}

void TKPath::GetParentFileSpecifier(TKPath& parent) const
{
    parent.Adopt(mURL ? CFURLCreateCopyDeletingLastPathComponent(mURL) : nullptr);
}

int TKPath::GetVolumeRefNum(short& volume) const
{
    FSRef ref;
    if (!GetFSRef(ref))
        return fnfErr;
    FSCatalogInfo info{};
    const OSErr err = FSGetCatalogInfo(&ref, kFSCatInfoVolume, &info, nullptr, nullptr);
    if (err == noErr)
        volume = info.volume;
    return err;
}

int TKPath::GetAlias(AliasRecord**& alias) const
{
    alias = nullptr;
    FSRef ref;
    if (!GetFSRef(ref))
        return fnfErr;
    return FSNewAlias(nullptr, &ref, &alias);
}

bool TKPath::ResolveAlias(bool resolveChains)
{
    FSRef ref;
    OSErr err = fnfErr;
    bool folder = false;
    bool aliased = false;
    if (GetFSRef(ref))
        err = FSResolveAliasFile(&ref, resolveChains, &folder, &aliased);
    if (err != noErr)
        tk_raise(XFileErr(err), kSourceFile, __LINE__);
    if (aliased)
        Adopt(CFURLCreateWithPath(ref.path, folder));
    return aliased;
}

void TKPath::GetFileName(TKString& name, bool withoutExtension) const
{
    if (!mURL) {
        name.Clear();
        return;
    }
    name = consume(CFURLCopyLastPathComponent(mURL));
    if (withoutExtension) {
        TKString extension;
        GetFileExtension(extension);
        if (!extension.IsEmpty())
            name.DeleteCharacters(name.GetLength() - extension.GetLength() - 1, extension.GetLength() + 1);
    }
}

void TKPath::GetFileExtension(TKString& extension) const
{
    if (!mURL) {
        extension.Clear();
        return;
    }
    extension = consume(CFURLCopyPathExtension(mURL));
}

void TKPath::AppendPathComponent(const TKString& name)
{
    if (mURL)
        Adopt(CFURLCreateCopyAppendingPathComponent(mURL, name, false));
}

void TKPath::AppendFolderComponent(const TKString& name)
{
    if (mURL && !name.IsEmpty())
        Adopt(CFURLCreateCopyAppendingPathComponent(mURL, name, true));
}

void TKPath::DeleteLastPathComponent()
{
    if (mURL)
        Adopt(CFURLCreateCopyDeletingLastPathComponent(mURL));
}

bool TKPath::IsFileNameValid() const
{
    TKString name;
    GetFileName(name, false);
    return IsFileNameValid(name);
}

bool TKPath::IsFileNameValid(const TKString& name)
{
    TKUniStr255 units;
    if (!name.GetTKUniStr255(units))
        return true; // too long to examine
    for (int i = int(units.length) - 1; i >= 0; --i)
        if (tk_is_forbidden_in_file_name(units.unicode[i]))
            return false;
    return true;
}
