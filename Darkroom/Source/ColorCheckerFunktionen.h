// Colour-chart search: the mean and deviation of each channel in a measuring
// window of every patch of a photographed chart, whose position the caller
// describes as a grid of cells (240-patch chart) or by the centres of the
// four corner patches. The mosaic forms sort pixels into colours by the
// Bayer phase; the plane form reads three planes.
//
// Results are appended in patch order after the counts of both vectors were
// set to 0. A window that is empty or not wholly inside the image counted no
// pixel: its patch gets means and deviations of 0. The forms with an empty
// vector also mark such patches there (1), so that a caller can refuse to
// calibrate on them. Every search returns 1.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

// Grid of cells: the first cell's rows and columns (top, end) and the start
// of the next row and column of cells; the window is the cell's middle third.
class DARKROOM_EXPORT ColorCheckerTafelsuche_Prm
{
public:
    ColorCheckerTafelsuche_Prm();
    ColorCheckerTafelsuche_Prm(const ColorCheckerTafelsuche_Prm&) = default;
    ColorCheckerTafelsuche_Prm& operator=(const ColorCheckerTafelsuche_Prm&) = default;
    virtual ~ColorCheckerTafelsuche_Prm();

    int firstRowTop;
    int firstRowBottom;
    int secondRowTop;
    int rowCount;
    int firstColumnLeft;
    int firstColumnRight;
    int secondColumnLeft;
    int columnCount;
    // Bit 0: column parity, bit 1: row parity of the red pixels.
    int bayerPhase;
};

// Corner grid: the centres of the first and last patch of the first and last
// line; every other centre bilinearly between them. The window spans
// centre -+ the half sizes.
class DARKROOM_EXPORT ColorTableSearch_Prm
{
public:
    ColorTableSearch_Prm();
    ColorTableSearch_Prm(const ColorTableSearch_Prm&) = default;
    ColorTableSearch_Prm& operator=(const ColorTableSearch_Prm&) = default;
    virtual ~ColorTableSearch_Prm();

    double firstLineStartRow;
    double firstLineStartColumn;
    double lastLineStartRow;
    double lastLineStartColumn;
    double firstLineEndRow;
    double firstLineEndColumn;
    double lastLineEndRow;
    double lastLineEndColumn;
    int lineCount;
    int patchesPerLine;
    double halfHeight;
    double halfWidth;
    int bayerPhase;
};

// Patch i * rowCount + j is cell row j of cell column i.
DARKROOM_EXPORT int ColorCheckerTafelsuche(ColorCheckerTafelsuche_Prm* p, CI2Matrix* mosaic, FarbTripelVektor* means,
                                           FarbTripelVektor* deviations);
DARKROOM_EXPORT int ColorCheckerTafelsuche(ColorCheckerTafelsuche_Prm* p, CI2Matrix* mosaic, FarbTripelVektor* means,
                                           FarbTripelVektor* deviations, IVektor* empty);
// Sorts each trio (left, right, next left) and (top, bottom, next top). 1.
DARKROOM_EXPORT int ColorCheckerTafelsuchePrmOrdnung(ColorCheckerTafelsuche_Prm* p);
// Patch i * patchesPerLine + j is patch j of line i. A grid of fewer than two
// lines or two patches a line measures nothing.
DARKROOM_EXPORT int ColorTableSearch(ColorTableSearch_Prm* p, CI2Matrix* mosaic, FarbTripelVektor* means,
                                     FarbTripelVektor* deviations);
DARKROOM_EXPORT int ColorTableSearch(ColorTableSearch_Prm* p, CI2Matrix* mosaic, FarbTripelVektor* means,
                                     FarbTripelVektor* deviations, IVektor* empty);
DARKROOM_EXPORT int ColorTableSearch(ColorTableSearch_Prm* p, CI2Matrix* plane1, CI2Matrix* plane2,
                                     CI2Matrix* plane3, FarbTripelVektor* means, FarbTripelVektor* deviations);
DARKROOM_EXPORT int ColorTableSearch(ColorTableSearch_Prm* p, CI2Matrix* plane1, CI2Matrix* plane2,
                                     CI2Matrix* plane3, FarbTripelVektor* means, FarbTripelVektor* deviations,
                                     IVektor* empty);

