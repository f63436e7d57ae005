#include "CIFD.h"

void CIFD::Store(const CTag& tag)
{
    m_Tags.remove(tag.m_nTag);
    m_Tags.append(tag.m_nTag, new CTag(tag));
}
