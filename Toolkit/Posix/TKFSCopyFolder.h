// Copies the files of a folder, one level deep, into another folder.
#pragma once

#include "TKExport.h"
#include "TKPath.h"

#include <FileManager.h>

class TK_EXPORT TKFSCopyFolder {
public:
    TKFSCopyFolder(const TKPath& source, const TKPath& destination);
    TKFSCopyFolder(const TKPath& source, const TKPath& destination, TKFSCopyFolder* parent);
    TKFSCopyFolder(const TKFSCopyFolder&) = delete;
    TKFSCopyFolder& operator=(const TKFSCopyFolder&) = delete;
    virtual ~TKFSCopyFolder();

    // Asked before each item is copied: 0 copies it, 1 stops the whole copy.
    virtual int ProcessFile(const TKPath& item);

    // Copies each file of the source folder; -43 when it is missing.
    int CopyContents();
    // Copying a folder as a whole is not available: throws not_implemented.
    int Copy();

    static bool CopyObjectFilter(unsigned char containerChanged, unsigned long currentLevel, short,
                                 const FSCatalogInfo* info, const FSRef* ref, const FSSpec* spec,
                                 const HFSUniStr255* name, void* copier);

private:
    TKPath mSource;
    TKPath mDestination;
    [[maybe_unused]] TKFSCopyFolder* mParent; // kept for subclasses walking up the copy
};
