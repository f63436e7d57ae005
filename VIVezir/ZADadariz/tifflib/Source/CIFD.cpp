#include "CIFD.h"

#include <utility>

void CIFD::Store(const CTag& tag)
{
    m_Tags.remove(tag.m_nTag);
    m_Tags.append(tag.m_nTag, new CTag(tag));
}

void CIFD::Store(CTag&& tag)
{
    m_Tags.remove(tag.m_nTag);
    const unsigned short number = tag.m_nTag;
    m_Tags.append(number, new CTag(std::move(tag)));
}
