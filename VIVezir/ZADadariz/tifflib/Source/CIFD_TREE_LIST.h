#pragma once

#include <QList>

// A directory's place in the directory tree. References hold identities; a
// write resolves them into the offsets it wrote.
class CIFD_TREE_LIST
{
public:
    virtual ~CIFD_TREE_LIST() = default;

    unsigned int m_nIdentity = 0;
    unsigned int m_nNextIdentity = 0;
    QList<unsigned int> m_listSubIdentities;
    unsigned int m_nWrittenOffset = 0;
    unsigned int m_nWrittenNextOffset = 0;
    QList<unsigned int> m_listWrittenSubOffsets;
};
