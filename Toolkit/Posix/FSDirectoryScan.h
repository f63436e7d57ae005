// A folder scan that collects one node per item through the file manager's
// container iteration, skipping names that begin with "." when asked.
#pragma once

#include "TKExport.h"
#include "TKString.h"

#include <FileManager.h>
#include <cstdint>

struct TK_EXPORT CFSNode {
    FSRef reference;
    TKUniStr255 name;
    FSCatalogInfo catalogInfo;
    CFSNode* next;
};

class TK_EXPORT CFSDirectoryScan {
public:
    CFSDirectoryScan();
    CFSDirectoryScan(const CFSDirectoryScan&) = delete;
    CFSDirectoryScan& operator=(const CFSDirectoryScan&) = delete;
    virtual ~CFSDirectoryScan();

    // Answers true to stop the whole scan. The base appends a node.
    virtual bool Filter(const FSCatalogInfo* info, const FSRef* ref, const HFSUniStr255* name);

    OSErr Scan(FSRef folder, unsigned long skipDotNames, unsigned long depth);
    void DoScan(const FSRef& folder, unsigned long depth);
    void AddNode(CFSNode* node);
    CFSNode* GetElem(int index);
    void RmvElem(const CFSNode* node);
    void Free();

    std::uint64_t GetCount() const { return mCount; }
    bool Aborted() const { return mAborted; }
    OSErr Result() const { return mResult; }

    static bool MyFilterProc(unsigned char containerChanged, unsigned long currentLevel, const FSCatalogInfo* info,
                             const FSRef* ref, const FSSpec* spec, const HFSUniStr255* name, void* scan);

protected:
    bool SkipsName(const HFSUniStr255* name) const;

private:
    std::uint32_t mCatalogBitmap;
    OSErr mResult;
    CFSNode* mFirst;
    CFSNode* mLast;
    std::uint64_t mCount;
    bool mAborted;
    std::uint64_t mSkipDotNames;
};
