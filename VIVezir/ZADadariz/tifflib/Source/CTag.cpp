#include "CTag.h"

#include "TiffCodes.h"

CTag::CTag(unsigned short tag, unsigned short type, unsigned int count) : m_nTag(tag), m_nType(type), m_nCount(count)
{
}

unsigned long long CTag::ByteSize() const
{
    return static_cast<unsigned long long>(m_nCount) * TiffType::Size(m_nType);
}

void* CTag::Values()
{
    if (IsInline())
        return &m_nValue;
    return m_NearData.data();
}
