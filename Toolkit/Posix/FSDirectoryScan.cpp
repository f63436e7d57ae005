#include "FSDirectoryScan.h"

CFSDirectoryScan::CFSDirectoryScan()
    : mCatalogBitmap(kFSCatInfoDataSizes | kFSCatInfoRsrcSizes), mResult(noErr), mFirst(nullptr), mLast(nullptr),
      mCount(0), mAborted(false), mSkipDotNames(0)
{
}

CFSDirectoryScan::~CFSDirectoryScan() { Free(); }

bool CFSDirectoryScan::SkipsName(const HFSUniStr255* name) const
{
    return mSkipDotNames && name && name->length > 0 && name->unicode[0] == u'.';
}

bool CFSDirectoryScan::Filter(const FSCatalogInfo* info, const FSRef* ref, const HFSUniStr255* name)
{
    if (SkipsName(name))
        return false;
    auto* node = new CFSNode{};
    node->reference = *ref;
    if (name)
        node->name = TKUniStr255(*name);
    if (info)
        node->catalogInfo = *info;
    AddNode(node);
    return false;
}

OSErr CFSDirectoryScan::Scan(FSRef folder, unsigned long skipDotNames, unsigned long depth)
{
    Free();
    mResult = noErr;
    mSkipDotNames = skipDotNames;
    DoScan(folder, depth);
    return mResult;
}

void CFSDirectoryScan::DoScan(const FSRef& folder, unsigned long depth)
{
    mAborted = false;
    mResult = FSIterateContainer(&folder, depth, mCatalogBitmap, false, true, &CFSDirectoryScan::MyFilterProc, this);
}

bool CFSDirectoryScan::MyFilterProc(unsigned char, unsigned long, const FSCatalogInfo* info, const FSRef* ref,
                                    const FSSpec*, const HFSUniStr255* name, void* scan)
{
    auto* self = static_cast<CFSDirectoryScan*>(scan);
    if (self->SkipsName(name))
        return false;
    self->mAborted = self->Filter(info, ref, name);
    return self->mAborted;
}

void CFSDirectoryScan::AddNode(CFSNode* node)
{
    node->next = nullptr;
    if (mLast)
        mLast->next = node;
    else
        mFirst = node;
    mLast = node;
    ++mCount;
}

CFSNode* CFSDirectoryScan::GetElem(int index)
{
    if (index < 0)
        return nullptr;
    CFSNode* node = mFirst;
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    return node;
}

void CFSDirectoryScan::RmvElem(const CFSNode* node)
{
    CFSNode* previous = nullptr;
    for (CFSNode* n = mFirst; n; previous = n, n = n->next) {
        if (n != node)
            continue;
        if (previous)
            previous->next = n->next;
        else
            mFirst = n->next;
        if (mLast == n)
            mLast = previous;
        delete n;
        --mCount;
        return;
    }
}

void CFSDirectoryScan::Free()
{
    while (mFirst) {
        CFSNode* next = mFirst->next;
        delete mFirst;
        mFirst = next;
    }
    mLast = nullptr;
    mCount = 0;
}
