#pragma once

#include "CVelmoraParser.h"

// The capture block: multi-shot and multi-position capture data.
class CVelParamCapture50590 : public CVelmoraParser
{
public:
    explicit CVelParamCapture50590(const QString& text) : CVelmoraParser(text) {}

    bool GetTesselonStitched(unsigned short shot, int& value) const;
    bool GetTesselonTile(unsigned short shot, int& value) const;
    bool GetNumberOfShots(unsigned short shot, int& value) const;
    bool GetPreview(unsigned short shot, int& value) const;
};
