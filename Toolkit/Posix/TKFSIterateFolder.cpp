#include "TKFSIterateFolder.h"

bool MyDirectoryScan::Filter(const FSCatalogInfo*, const FSRef* ref, const HFSUniStr255*)
{
    return mOwner->ProcessFile(TKPath(*ref));
}

TKFSIterateFolder::TKFSIterateFolder() = default;

TKFSIterateFolder::TKFSIterateFolder(const TKPath& folder, unsigned int depth) { Run(folder, depth); }

TKFSIterateFolder::~TKFSIterateFolder() = default;

int TKFSIterateFolder::Run(const TKPath& folder, unsigned int depth)
{
    mScan = std::make_unique<MyDirectoryScan>(this);
    FSRef ref;
    if (!folder.GetFSRef(ref))
        return dirNFErr;
    return mScan->Scan(ref, 1, depth);
}

int TKFSIterateFolder::Iterate(const TKPath& folder, unsigned int depth)
{
    mScan.reset();
    return Run(folder, depth);
}

bool TKFSIterateFolder::ProcessFile(const TKPath& item)
{
    AddNode(item);
    return false;
}

void TKFSIterateFolder::AddNode(const TKPath& item)
{
    if (!mScan)
        return;
    FSRef ref;
    if (!item.GetFSRef(ref))
        return;
    TKString name;
    item.GetFileName(name, false);
    if (!name.IsEmpty() && name.GetUniCharString()[0] == u'.')
        return;
    auto* node = new CFSNode{};
    node->reference = ref;
    name.GetTKUniStr255(node->name);
    mScan->AddNode(node);
}

unsigned long TKFSIterateFolder::GetCount() const { return mScan ? (unsigned long)mScan->GetCount() : 0; }

void TKFSIterateFolder::GetElem(int index, TKPath& item) const
{
    if (!mScan)
        return;
    if (CFSNode* node = mScan->GetElem(index))
        item = TKPath(node->reference);
}

void TKFSIterateFolder::GetFileList(std::vector<TKPath>& items) const
{
    if (!mScan)
        return;
    for (CFSNode* node = mScan->GetElem(0); node; node = node->next)
        items.emplace_back(node->reference);
}

bool TKFSIterateFolder::Aborted() const { return mScan && mScan->Aborted(); }
