#pragma once

#include <QList>

// Where a tag's value area or far data lies in the file.
class CFileArea
{
public:
    virtual ~CFileArea() = default;

    QList<unsigned int> m_listOffsets;
    QList<unsigned int> m_listSizes;
    bool m_bChanged = false;  // memory differs from the file: must be written
    bool m_bLoaded = false;   // read from the file
    bool m_bMustMove = true;  // must be read and rewritten at the next write
};
