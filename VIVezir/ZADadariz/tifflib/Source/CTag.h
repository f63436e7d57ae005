#pragma once

#include "ByteArray.h"
#include "CFileArea.h"
#include "CSwapBytesAddon.h"

#include <QByteArray>
#include <QList>

// One directory entry with its values. Values live in the processor's byte
// order; the container converts copies when it writes.
class CTag
{
public:
    CTag() = default;
    CTag(unsigned short tag, unsigned short type, unsigned int count);
    virtual ~CTag() = default;
    CTag(const CTag&) = default;
    CTag& operator=(const CTag&) = default;
    CTag(CTag&&) = default;
    CTag& operator=(CTag&&) = default;

    // count * bytes per value, in 64 bits: an entry of a file may pass 32.
    unsigned long long ByteSize() const;
    bool IsInline() const { return ByteSize() <= 4; }
    bool HasNearData() const { return !m_NearData.isEmpty(); }
    bool HasFarData() const { return !m_listFarData.isEmpty(); }
    // The values: the near data, or the entry's own value field when inline.
    void* Values();

    unsigned short m_nTag = 0;
    unsigned short m_nType = 0;
    unsigned int m_nCount = 0;
    unsigned int m_nValue = 0;
    CFileArea m_NearArea;
    CFileArea m_FarArea;
    ByteArray m_NearData;
    QList<QByteArray> m_listFarData;
    QByteArray m_FarDataJoined;
    CSwapBytesAddon m_SwapBytes;
};
