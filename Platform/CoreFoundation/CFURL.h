// File-system locations as immutable URL objects (POSIX style paths only),
// the stand-in for the platform's URL type. Every change makes a new object.
#pragma once

#include "CFString.h"

#include <string>

struct __CFURL : CFObject {
    std::string path;        // UTF-8 POSIX path, no trailing slash except for "/"
    bool isDirectory = false;
};

using CFURLRef = const __CFURL*;

// From POSIX path text; null for empty text.
CFURLRef CFURLCreateWithFileSystemPath(CFStringRef path, bool isDirectory);
CFURLRef CFURLCreateWithPath(const std::string& utf8Path, bool isDirectory);
// Appends one component (which may itself hold slashes) to the path.
CFURLRef CFURLCreateCopyAppendingPathComponent(CFURLRef url, CFStringRef component, bool isDirectory);
// The path without its last component: "/a/b" gives "/a", "/a" gives "/",
// "a" gives ".", "/" stays "/".
CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFURLRef url);
CFMutableStringRef CFURLCopyLastPathComponent(CFURLRef url);
// The extension of the last component without the dot; empty when there is
// none (a leading dot does not start an extension).
CFMutableStringRef CFURLCopyPathExtension(CFURLRef url);
CFMutableStringRef CFURLCopyFileSystemPath(CFURLRef url);
