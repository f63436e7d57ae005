#pragma once

#include "CIFD_TREE_LIST.h"
#include "CSortArray.h"
#include "CSwapBytesAddon.h"
#include "CTag.h"

#include <QList>

#include <map>
#include <memory>

// One image file directory. It owns its tags, and the directories that its
// GPS (34853) or interoperability (40965) entries point to, so that a write
// carries them along with fresh offsets.
class CIFD
{
public:
    CIFD() = default;
    virtual ~CIFD() = default;
    CIFD(const CIFD&) = delete;
    CIFD& operator=(const CIFD&) = delete;

    CTag* Find(unsigned short tag) const { return m_Tags.find(tag); }
    // Replaces any entry of the same tag by a copy, appended at the end.
    void Store(const CTag& tag);
    // The same, taking over the entry's values instead of copying them.
    void Store(CTag&& tag);
    bool Remove(unsigned short tag) { return m_Tags.remove(tag); }
    int Count() const { return m_Tags.count(); }
    CTag* At(int index) const { return m_Tags.at(index); }

    CSortArray<CTag*> m_Tags;
    CIFD_TREE_LIST m_Tree;
    CSwapBytesAddon m_SwapBytes;
    std::map<unsigned short, std::unique_ptr<CIFD>> m_mapLinked;
};
