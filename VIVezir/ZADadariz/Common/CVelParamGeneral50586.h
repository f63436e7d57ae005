#pragma once

#include "CVelmoraParser.h"

// The general block: the selection.
class CVelParamGeneral50586 : public CVelmoraParser
{
public:
    explicit CVelParamGeneral50586(const QString& text) : CVelmoraParser(text) {}

    bool GetSelection(unsigned short shot, QList<unsigned int>& value) const;
};
