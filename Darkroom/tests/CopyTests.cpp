#include "BVAlgorithmen0.h"
#include "BildAlgorithmenInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>

using darkroom_test::ColourImage;
using darkroom_test::Numbered;
using darkroom_test::Plane;

namespace {

CBereich Region(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    CBereich region;
    region.Init(firstColumn, firstRow, lastColumn, lastRow);
    return region;
}

CPunkt Point(int row, int column)
{
    CPunkt p;
    p.Row = row;
    p.Column = column;
    return p;
}

std::unique_ptr<BildAlgorithmenInterface> NewInterface()
{
    return std::unique_ptr<BildAlgorithmenInterface>(CreateBildAlgorithmenInterface(16383));
}

}  // namespace

TEST(Copy, WholeImagesNeedEqualSizes)
{
    Plane source = Numbered(3, 4);
    Plane target(3, 4);
    EXPECT_EQ(SchnelleBildCopy(source.view(), target.view()), 0);
    EXPECT_EQ(target.pixels(), source.pixels());
    Plane wrong(4, 3, 9);
    EXPECT_EQ(SchnelleBildCopy(source.view(), wrong.view()), -1);
    EXPECT_EQ(wrong.at(0, 0), 9);
    EXPECT_EQ(SchnelleBildCopy(source.view(), source.view()), 0);  // one shared buffer: nothing to do

    CI2Matrix shifted;  // a view overlapping the source partly
    shifted.Init(3, 4, source.view()->Pixels + 1);
    EXPECT_EQ(SchnelleBildCopy(source.view(), &shifted), -1);

    ColourImage colour(2, 2, 5);
    ColourImage colourTarget(2, 2);
    EXPECT_EQ(SchnelleBildCopy(colour.view(), colourTarget.view()), 0);
    EXPECT_EQ(colourTarget.blue().at(1, 1), 5);
}

TEST(Copy, TranspositionAndAbsoluteDifference)
{
    Plane source = Numbered(2, 3);
    Plane target(3, 2);
    EXPECT_EQ(BildSpiegelung(source.view(), target.view()), 0);
    EXPECT_EQ(target.at(2, 1), source.at(1, 2));
    Plane square(3, 3);
    EXPECT_EQ(BildSpiegelung(source.view(), square.view()), -1);

    Plane a({{10, 0}});
    Plane b({{3, 7}});
    Plane d(1, 2);
    EXPECT_EQ(BildDifferenzBetrag(a.view(), b.view(), d.view()), 0);
    EXPECT_EQ(d.row(0), (std::vector<int>{7, 7}));
    EXPECT_EQ(BildDifferenzBetrag(a.view(), b.view()), 0);
    EXPECT_EQ(b.row(0), (std::vector<int>{7, 7}));
    EXPECT_EQ(BildDifferenzBetrag(a.view(), square.view()), -1);
}

TEST(Copy, RectangleChecksTheRegionAndThePoint)
{
    Plane source = Numbered(6, 6);
    CBereich region = Region(1, 1, 3, 4);  // 3 rows, 4 columns
    CPunkt point = Point(2, 5);
    Plane fits(5, 9);
    EXPECT_EQ(BVA_CopyMatrix(&region, source.view(), &point, fits.view()), 0);
    EXPECT_EQ(fits.at(2, 5), source.at(1, 1));
    EXPECT_EQ(fits.at(4, 8), source.at(3, 4));
    EXPECT_EQ(fits.at(1, 5), 0);

    Plane tooNarrow(5, 8, 3);
    EXPECT_EQ(BVA_CopyMatrix(&region, source.view(), &point, tooNarrow.view()), -1);
    EXPECT_EQ(tooNarrow.pixels(), std::vector<unsigned short>(40, 3));

    CBereich backwards = Region(1, 4, 3, 1);
    EXPECT_EQ(BVA_CopyMatrix(&backwards, source.view(), &point, fits.view()), -1);
    CPunkt negative = Point(-1, 0);
    EXPECT_EQ(BVA_CopyMatrix(&region, source.view(), &negative, fits.view()), -1);
    CBereich outside = Region(4, 0, 6, 1);
    EXPECT_EQ(BVA_CopyMatrix(&outside, source.view(), &point, fits.view()), -1);
}

TEST(Copy, ThresholdAndExclusiveOrRules)
{
    Plane source({{101, 100}});
    Plane target({{1, 1}});
    CBereich region = Region(0, 0, 0, 1);
    CPunkt origin;
    EXPECT_EQ(BVA_CopyMatrix2(&region, source.view(), &origin, target.view(), 100), 0);
    EXPECT_EQ(target.row(0), (std::vector<int>{101, 1}));

    ColourImage colourSource(1, 2);
    ColourImage colourTarget(1, 2, 7);
    for (auto* plane : {&colourSource.red(), &colourSource.green(), &colourSource.blue()})
        plane->at(0, 0) = 100;
    colourSource.red().at(0, 1) = 100;
    colourSource.green().at(0, 1) = 99;
    colourSource.blue().at(0, 1) = 500;
    EXPECT_EQ(BVA_CopyMatrix2(&region, colourSource.view(), &origin, colourTarget.view(), 100, -1, -1), 0);
    EXPECT_EQ(colourTarget.green().at(0, 0), 100);
    EXPECT_EQ(colourTarget.blue().at(0, 1), 7);

    Plane xorSource({{0x00FF, 0}});
    Plane xorTarget({{0x3FFF, 0xFFFF}});
    EXPECT_EQ(BVA_XORMatrix(&region, xorSource.view(), &origin, xorTarget.view(), 0), 0);
    EXPECT_EQ(xorTarget.row(0), (std::vector<int>{0x3F00, 0x3FFF}));
}

TEST(Copy, CutOutRefusesARectangleOutsideTheSource)
{
    Plane source = Numbered(5, 5);
    Plane target(2, 2, 1);
    CBereich region = Region(3, 3, 0, 0);  // the last row and column are not used
    EXPECT_EQ(BVA_CopyMatrix(&region, source.view(), target.view()), 0);
    EXPECT_EQ(target.at(1, 1), source.at(4, 4));
    CBereich past = Region(4, 3, 0, 0);
    Plane untouched(2, 2, 1);
    EXPECT_EQ(BVA_CopyMatrix(&past, source.view(), untouched.view()), -1);
    EXPECT_EQ(untouched.at(0, 0), 1);
}

TEST(Copy, PasteGeometryOfTheInterface)
{
    auto algorithms = NewInterface();
    Plane small(3, 3, 1);
    Plane target(10, 10);
    algorithms->BildReplaceZentrum(small.view(), target.view(), 0);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(target.at(r, c), (r >= 3 && r <= 5 && c >= 3 && c <= 5) ? 1 : 0) << r << "," << c;

    Plane large = Numbered(12, 12);
    Plane clipped(10, 10);
    algorithms->BildReplaceZentrum(large.view(), clipped.view(), 0);
    EXPECT_EQ(clipped.at(0, 0), large.at(0, 0));
    EXPECT_EQ(clipped.at(9, 9), large.at(9, 9));

    Plane five(5, 5, 2);
    Plane onPoint(10, 10);
    CPunkt centre = Point(1, 1);
    algorithms->BildReplaceZentrum(&centre, five.view(), onPoint.view(), 0);
    EXPECT_EQ(onPoint.at(0, 0), 2);
    EXPECT_EQ(onPoint.at(4, 4), 2);
    EXPECT_EQ(onPoint.at(5, 5), 0);

    Plane source = Numbered(10, 10);
    Plane cut(4, 4, 9);
    CPunkt start = Point(2, 3);
    algorithms->BildCopy(&start, source.view(), cut.view(), 0);
    EXPECT_EQ(cut.at(0, 0), source.at(2, 3));
    EXPECT_EQ(cut.at(3, 3), source.at(5, 6));
    Plane corner(4, 4, 9);
    CPunkt late = Point(8, 8);
    algorithms->BildCopy(&late, source.view(), corner.view(), 0);
    EXPECT_EQ(corner.at(1, 1), source.at(9, 9));
    EXPECT_EQ(corner.at(2, 2), 9);
}

TEST(Copy, ReplaceRegionRefusesARegionBeyondTheTarget)
{
    auto algorithms = NewInterface();
    Plane source(4, 4, 3);
    Plane target(6, 6);
    CBereich fits = Region(2, 2, 5, 5);
    EXPECT_EQ(algorithms->BildReplaceBereich(&fits, source.view(), target.view(), 0), 0);
    EXPECT_EQ(target.at(5, 5), 3);
    EXPECT_EQ(target.at(1, 1), 0);
    CBereich beyond = Region(2, 2, 5, 6);
    EXPECT_EQ(algorithms->BildReplaceBereich(&beyond, source.view(), target.view(), 0), -1);
}

TEST(Copy, ThresholdAndOverlayPastesOfTheInterface)
{
    auto algorithms = NewInterface();
    Plane source({{5, 50}, {50, 5}});
    Plane target(4, 4, 1);
    CPunkt point = Point(3, 3);
    algorithms->BildReplaceLinksOben2(&point, source.view(), target.view(), 10, 0);
    EXPECT_EQ(target.at(3, 3), 1);  // 5 is not above the threshold; the rest is clipped
    CPunkt centre = Point(1, 1);
    algorithms->BildReplaceZentrum2(&centre, source.view(), target.view(), 10, 0);
    EXPECT_EQ(target.at(0, 1), 50);
    EXPECT_EQ(target.at(0, 0), 1);
    algorithms->BildXORZentrum(0, &centre, source.view(), target.view(), 0);
    EXPECT_EQ(target.at(0, 0), 1 ^ 5);

    ColourImage colour(2, 2, 20);
    ColourImage colourTarget(3, 3);
    algorithms->BildReplaceZentrum2(&centre, colour.view(), colourTarget.view(), 10, -1, -1, 0);
    EXPECT_EQ(colourTarget.red().at(1, 1), 20);
    EXPECT_EQ(colourTarget.red().at(2, 2), 0);
}

TEST(Copy, BorderMirroringRepeatsTheEdge)
{
    Plane image = Numbered(6, 3);
    CBereich middle = Region(2, 0, 3, 2);
    EXPECT_EQ(BVA_RandSpiegelung(&middle, image.view()), 0);
    EXPECT_EQ(image.row(1), Numbered(6, 3).row(2));
    EXPECT_EQ(image.row(0), Numbered(6, 3).row(3));
    EXPECT_EQ(image.row(4), Numbered(6, 3).row(3));
    EXPECT_EQ(image.row(5), Numbered(6, 3).row(2));

    Plane unchanged = Numbered(6, 3);
    CBereich top = Region(0, 0, 1, 2);
    EXPECT_EQ(BVA_RandSpiegelung(&top, unchanged.view()), -1);
    EXPECT_EQ(unchanged.pixels(), Numbered(6, 3).pixels());

    Plane onlyTop = Numbered(6, 6);
    CBereich inner = Region(2, 2, 3, 3);
    EXPECT_EQ(BVA_RandSpiegelung(&inner, onlyTop.view(), 8), 0);
    EXPECT_EQ(onlyTop.at(0, 2), 302);
    EXPECT_EQ(onlyTop.at(5, 5), 505);
    EXPECT_EQ(onlyTop.at(2, 0), 200);
    Plane none = Numbered(6, 6);
    EXPECT_EQ(BVA_RandSpiegelung(&inner, none.view(), 1), 0);
    EXPECT_EQ(none.pixels(), Numbered(6, 6).pixels());

    Plane corners = Numbered(6, 6);
    EXPECT_EQ(BVA_RandSpiegelung(&inner, corners.view()), 0);
    EXPECT_EQ(corners.at(0, 0), 303);  // the mirror of the mirrored rows
    EXPECT_EQ(corners.at(5, 5), 202);
}

TEST(Copy, BorderFillRepeatsTheByte)
{
    struct Case
    {
        int fill;
        int expected;
    };
    for (const Case& c : {Case{300, 65535}, Case{-5, 0}, Case{1, 257}}) {
        Plane a(4, 4, 9), b(4, 4, 9), d(4, 4, 9);
        CBereich inside = Region(1, 1, 2, 2);
        EXPECT_EQ(SetMatrixRand(&inside, c.fill, a.view(), b.view(), d.view()), 0);
        EXPECT_EQ(a.at(0, 0), c.expected);
        EXPECT_EQ(d.at(1, 3), c.expected);
        EXPECT_EQ(b.at(1, 1), 9);
        EXPECT_EQ(b.at(2, 2), 9);
    }
    Plane a(4, 4, 9), b(4, 4, 9), small(3, 4, 9);
    CBereich outside = Region(1, 1, 4, 2);
    EXPECT_EQ(SetMatrixRand(&outside, 1, a.view(), b.view(), b.view()), -1);
    CBereich inside = Region(1, 1, 2, 2);
    EXPECT_EQ(SetMatrixRand(&inside, 1, a.view(), b.view(), small.view()), -1);
    EXPECT_EQ(a.at(0, 0), 9);
}

TEST(Copy, PhaseWriteBackCoversExactlyTheExtractedCells)
{
    // Even-sized mosaics: every phase has R/2 x C/2 cells, also phase 3.
    for (int phase = 0; phase < 4; ++phase) {
        Plane mosaic = Numbered(4, 4);
        Plane plane(2, 2);
        ASSERT_EQ(ExtractFarbeAusBayermatrix(phase, mosaic.view(), plane.view()), 0);
        EXPECT_EQ(plane.at(1, 1), mosaic.at(2 + phase / 2, 2 + phase % 2));
        Plane target(4, 4);
        for (auto& p : plane.pixels())
            p = static_cast<unsigned short>(p + 1);
        ASSERT_EQ(CopyFarbeInBayermatrix(phase, plane.view(), target.view()), 0);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const bool ofPhase = r % 2 == phase / 2 && c % 2 == phase % 2;
                EXPECT_EQ(target.at(r, c), ofPhase ? mosaic.at(r, c) + 1 : 0) << phase << ":" << r << "," << c;
            }
    }
    Plane mosaic(5, 5);
    Plane tooSmall(2, 1);
    EXPECT_EQ(ExtractFarbeAusBayermatrix(0, mosaic.view(), tooSmall.view()), -1);
    EXPECT_EQ(CopyFarbeInBayermatrix(0, tooSmall.view(), mosaic.view()), -1);
    Plane enough(2, 2);
    EXPECT_EQ(ExtractFarbeAusBayermatrix(4, mosaic.view(), enough.view()), -1);
    EXPECT_EQ(CopyFarbeInBayermatrix(-1, enough.view(), mosaic.view()), -1);
}

TEST(Copy, ScatterIntoThreePlanesZeroesTheGaps)
{
    Plane mosaic({{10, 20}, {30, 40}});
    Plane red(2, 2, 9), green(2, 2, 9), blue(2, 2, 9);
    EXPECT_EQ(CopyBayermatrixToRGB(0, mosaic.view(), red.view(), green.view(), blue.view()), 1);
    EXPECT_EQ(red.pixels(), (std::vector<unsigned short>{10, 0, 0, 0}));
    EXPECT_EQ(green.pixels(), (std::vector<unsigned short>{0, 20, 30, 0}));
    EXPECT_EQ(blue.pixels(), (std::vector<unsigned short>{0, 0, 0, 40}));
    EXPECT_EQ(CopyBayermatrixToRGB(3, mosaic.view(), red.view(), green.view(), blue.view()), 1);
    EXPECT_EQ(red.pixels(), (std::vector<unsigned short>{0, 0, 0, 40}));
    EXPECT_EQ(blue.pixels(), (std::vector<unsigned short>{10, 0, 0, 0}));

    Plane wrong(2, 3);
    EXPECT_EQ(CopyBayermatrixToRGB(0, mosaic.view(), red.view(), green.view(), wrong.view()), -1);
    EXPECT_EQ(CopyBayermatrixToRGB(0, mosaic.view(), mosaic.view(), green.view(), blue.view()), -1);
    EXPECT_EQ(mosaic.at(0, 0), 10);
}
