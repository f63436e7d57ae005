#pragma once

// Value records and enumerations of the image object's tag accessors.

#include "RationalTypes.h"

#include <QList>

// Width and height (or length) of an image, a tile or a cell.
struct SSize
{
    unsigned int nWidth = 0;
    unsigned int nHeight = 0;
};

struct SStripData
{
    unsigned int nRowsPerStrip = 0;
    QList<unsigned int> listStripOffsets;
    QList<unsigned int> listStripByteCounts;
};

struct STileField
{
    unsigned int nTileWidth = 0;
    unsigned int nTileLength = 0;
    QList<unsigned int> listTileOffsets;
    QList<unsigned int> listTileByteCounts;
};

// Tag 259; 1 is uncompressed, every other code counts as compressed.
enum ECompression : unsigned int { CompressionNone = 1, CompressionJPEG = 7 };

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

// The kind of subfile: bits 0, 1 and 2 of NewSubfileType.
struct SSubfileType
{
    bool bReducedResolution = false;
    bool bPage = false;
    bool bTransparencyMask = false;
};

// ResolutionUnit (296), XResolution (282) and YResolution (283).
struct SResolution
{
    unsigned int nUnit = 2;
    URATIONAL64 rXResolution{0, 1};
    URATIONAL64 rYResolution{0, 1};
};

// Codes of tags 262, 274 and 284, passed through unchanged.
enum EPhotometricInterpretation : unsigned int {
    PhotometricMinIsWhite = 0,
    PhotometricMinIsBlack = 1,
    PhotometricRGB = 2,
    PhotometricCFA = 32803,
    PhotometricLinearRaw = 34892
};
enum EOrientation : unsigned int {
    OrientationTopLeft = 1,
    OrientationTopRight = 2,
    OrientationBottomRight = 3,
    OrientationBottomLeft = 4,
    OrientationLeftTop = 5,
    OrientationRightTop = 6,
    OrientationRightBottom = 7,
    OrientationLeftBottom = 8
};
enum EPlanarConfiguration : unsigned int { PlanarChunky = 1, PlanarSeparate = 2 };
