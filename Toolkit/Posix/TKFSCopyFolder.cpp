#include "TKFSCopyFolder.h"

#include "FSDirectoryScan.h"
#include "TKFileSystem.h"
#include "XErr.h"

namespace {
constexpr const char* kSourceFile = "Toolkit/Posix/TKFSCopyFolder";
}

TKFSCopyFolder::TKFSCopyFolder(const TKPath& source, const TKPath& destination)
    : mSource(source), mDestination(destination), mParent(nullptr)
{
}

TKFSCopyFolder::TKFSCopyFolder(const TKPath& source, const TKPath& destination, TKFSCopyFolder* parent)
    : mSource(source), mDestination(destination), mParent(parent)
{
}

TKFSCopyFolder::~TKFSCopyFolder() = default;

int TKFSCopyFolder::ProcessFile(const TKPath&) { return 0; }

int TKFSCopyFolder::CopyContents()
{
    FSRef folder;
    if (!TKFSIsFolder(mSource) || !mSource.GetFSRef(folder))
        return fnfErr;
    CFSDirectoryScan scan;
    scan.Scan(folder, 0, 1);
    int result = noErr;
    for (CFSNode* node = scan.GetElem(0); node && result == noErr; node = node->next) {
        const TKPath item(node->reference);
        if (TKFSIsFolder(item)) {
            TKFSCopyFolder sub(item, mDestination, this);
            sub.Copy();
            continue;
        }
        if (ProcessFile(item) == 1)
            break;
        result = TKFSCopyFile(item, mDestination, nullptr);
    }
    return result;
}

int TKFSCopyFolder::Copy() { tk_raise(not_implemented("not_implemented"), kSourceFile, __LINE__); }

bool TKFSCopyFolder::CopyObjectFilter(unsigned char, unsigned long, short, const FSCatalogInfo*, const FSRef* ref,
                                      const FSSpec*, const HFSUniStr255*, void* copier)
{
    return static_cast<TKFSCopyFolder*>(copier)->ProcessFile(TKPath(*ref)) != 0;
}
