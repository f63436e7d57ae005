// Lists the items of a folder down to a depth (0: all levels, 1: the folder's
// own items), in visiting order; names beginning with "." are left out, but
// folders so named are still descended into. A subclass may override
// ProcessFile to filter or collect items itself.
#pragma once

#include "FSDirectoryScan.h"
#include "TKExport.h"
#include "TKPath.h"

#include <memory>
#include <vector>

class TKFSIterateFolder;

class TK_EXPORT MyDirectoryScan : public CFSDirectoryScan {
public:
    explicit MyDirectoryScan(TKFSIterateFolder* owner) : mOwner(owner) {}
    bool Filter(const FSCatalogInfo* info, const FSRef* ref, const HFSUniStr255* name) override;

private:
    TKFSIterateFolder* mOwner;
};

class TK_EXPORT TKFSIterateFolder {
public:
    TKFSIterateFolder();
    TKFSIterateFolder(const TKPath& folder, unsigned int depth);
    TKFSIterateFolder(const TKFSIterateFolder&) = delete;
    TKFSIterateFolder& operator=(const TKFSIterateFolder&) = delete;
    virtual ~TKFSIterateFolder();

    // Called for every item; answer true to stop. The base appends the item.
    virtual bool ProcessFile(const TKPath& item);

    int Iterate(const TKPath& folder, unsigned int depth);
    void AddNode(const TKPath& item);
    unsigned long GetCount() const;
    // The path of the item at an index; out of range leaves `item` unchanged.
    void GetElem(int index, TKPath& item) const;
    void GetFileList(std::vector<TKPath>& items) const;
    bool Aborted() const;

private:
    int Run(const TKPath& folder, unsigned int depth);

    std::unique_ptr<MyDirectoryScan> mScan;
};
