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

// DNGVersion (50706) and DNGBackwardVersion (50707): the four parts, the
// most significant first.
struct SDNGVersion
{
    unsigned char nVersion[4] = {0, 0, 0, 0};
};

// Rows and columns of the black-level repeat pattern (50713) and of the
// repeating CFA cell (33421).
struct SBlackLevelRepeatDim
{
    unsigned short nRows = 0;
    unsigned short nCols = 0;
};
struct SCFARepeatPatternDim
{
    unsigned short nRows = 0;
    unsigned short nCols = 0;
};

// DefaultScale (50718), DefaultCropOrigin (50719) and DefaultCropSize (50720).
struct SDefaultScale
{
    URATIONAL64 rHorizontal{0, 1};
    URATIONAL64 rVertical{0, 1};
};
struct SDefaultCropOrigin
{
    URATIONAL64 rHorizontal{0, 1};
    URATIONAL64 rVertical{0, 1};
};
struct SDefaultCropSize
{
    URATIONAL64 rHorizontal{0, 1};
    URATIONAL64 rVertical{0, 1};
};

// ActiveArea (50829); bottom and right lie one past the last row and column.
struct SActiveArea
{
    unsigned int nTop = 0;
    unsigned int nLeft = 0;
    unsigned int nBottom = 0;
    unsigned int nRight = 0;
};

// The records travel as the values of their tags, fields in declared order.
static_assert(sizeof(SDNGVersion) == 4, "four BYTE values");
static_assert(sizeof(SBlackLevelRepeatDim) == 4 && sizeof(SCFARepeatPatternDim) == 4, "two SHORT values");
static_assert(sizeof(SDefaultScale) == 16 && sizeof(SDefaultCropOrigin) == 16 && sizeof(SDefaultCropSize) == 16,
              "two RATIONAL values");
static_assert(sizeof(SActiveArea) == 16, "four LONG values");

// The light-source codes of CalibrationIlluminant1 and 2 (50778, 50779),
// passed through unchanged.
enum ECalibrationIlluminant : unsigned int {
    IlluminantUnknown = 0,
    IlluminantDaylight = 1,
    IlluminantFluorescent = 2,
    IlluminantTungsten = 3,
    IlluminantFlash = 4,
    IlluminantFineWeather = 9,
    IlluminantCloudyWeather = 10,
    IlluminantShade = 11,
    IlluminantDaylightFluorescent = 12,
    IlluminantDayWhiteFluorescent = 13,
    IlluminantCoolWhiteFluorescent = 14,
    IlluminantWhiteFluorescent = 15,
    IlluminantStandardA = 17,
    IlluminantStandardB = 18,
    IlluminantStandardC = 19,
    IlluminantD55 = 20,
    IlluminantD65 = 21,
    IlluminantD75 = 22,
    IlluminantD50 = 23,
    IlluminantStudioTungsten = 24,
    IlluminantOther = 255
};
