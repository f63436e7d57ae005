#pragma once

// Value records and enumerations of the image object's tag accessors.

struct SSize
{
    unsigned int width = 0;
    unsigned int length = 0;
};

// FreeOffsets (288) and FreeByteCounts (289).
struct SUnusedBytes
{
    unsigned int offset = 0;
    unsigned int byteCount = 0;
};

struct SPageNumber
{
    unsigned short page = 0; // counted from 0
    unsigned short pages = 1;
};

// The codes of tag 263.
enum EThreshholding : unsigned int { ThreshholdingNone = 1, ThreshholdingOrdered = 2, ThreshholdingRandom = 3 };

// The codes of tag 290: the unit is 10^-code.
enum EGrayResponseUnit : unsigned int {
    GrayResponseTenths = 1,
    GrayResponseHundredths = 2,
    GrayResponseThousandths = 3,
    GrayResponseTenThousandths = 4,
    GrayResponseHundredThousandths = 5
};
