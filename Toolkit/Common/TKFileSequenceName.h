// Numbered file names: splits a first name into a prefix, a number and a
// suffix (IMG_0042.tif: IMG_, 0042, .tif) and hands out the next name of the
// series (IMG_0043.tif). Belongs to one thread.
#pragma once

#include "TKExport.h"
#include "TKString.h"

class TK_EXPORT TKFileSequenceName {
public:
    TKFileSequenceName(const TKString& name, bool appendNumber);

    // Names of 256 units or more fail an assertion. With the flag, a name
    // without a number after "_" gets "_1". Characters a file name cannot
    // hold become "_".
    void SetName(const TKString& name, bool appendNumber);
    // Sets the counter; the current name stays.
    void SetNumber(int number);
    // Counts on and answers the new name (also through the pointer).
    TKString NextName(TKString* name);
    // The current name, without counting.
    TKString PeekName(TKString* name) const;

private:
    TKString mPrefix;
    TKString mNumberText;
    TKString mSuffix;
    TKString mName;
    TKString mFormat;
    int mCounter;
};
