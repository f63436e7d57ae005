// A file-system path: names a file or folder that may or may not exist,
// converts to and from POSIX path text and file-system references, and is
// built by components. Copies share one immutable URL object.
#pragma once

#include "TKExport.h"
#include "TKString.h"

#include <CFURL.h>
#include <FileManager.h>

class TK_EXPORT TKPath {
public:
    TKPath();
    TKPath(const TKString& posixPath);
    TKPath(FSRef ref);
    TKPath(AliasRecord** alias);
    TKPath(const __CFURL* url);
    TKPath(const TKPath& other);
    ~TKPath();

    TKPath& operator=(const TKPath& other);
    TKPath& operator=(const __CFURL* url);

    void ClearPath();
    bool HasPath() const;
    bool operator==(const TKPath& other) const;
    bool operator!=(const TKPath& other) const { return !(*this == other); }

    void GetFilePath(TKString& text) const;
    TKString GetFilePath() const;
    int GetFilePath(unsigned char* buffer, unsigned int size) const;
    bool GetFSRef(FSRef& ref) const;
    bool GetParentFSRef(FSRef& ref) const;
    void GetParentFileSpecifier(TKPath& parent) const;
    int GetVolumeRefNum(short& volume) const;
    int GetAlias(AliasRecord**& alias) const;
    bool ResolveAlias(bool resolveChains);
    void GetFileName(TKString& name, bool withoutExtension) const;
    void GetFileExtension(TKString& extension) const;
    void AppendPathComponent(const TKString& name);
    void AppendFolderComponent(const TKString& name);
    void DeleteLastPathComponent();
    bool IsFileNameValid() const;
    static bool IsFileNameValid(const TKString& name);

    const __CFURL* GetURL() const { return mURL; }

private:
    void Adopt(const __CFURL* url);

    const __CFURL* mURL;
};
