// Shift measurement between scan shots, the walk over a shot grid, edge
// marking and the diagnostics pictures.
#include "DistanceScanImage003.h"
#include "DistanceScanImage005.h"
#include "BayerRegions.h"
#include "ScanScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace darkroom_test;

namespace {

constexpr int kRows = 96;
constexpr int kColumns = 96;

// Parameters with an edge minimum that the small test shots reach.
void Configure(DistanceScanImage002& m, int circleMethod, int calibrationVariant = 0)
{
    int ints[7] = {100, 1000, 0, 80, calibrationVariant, 1, circleMethod};
    double doubles[4] = {0.0, 255.0, 0.0, 255.0};
    m.SetParameter(ints, doubles);
}

struct Measurer
{
    const char* name;
    std::function<std::unique_ptr<DistanceScanImage002>()> make;
    int circleMethod;
    // The axis measurements read each axis from the edges along it alone, so
    // their scenes have their gratings along the axes.
    bool alongAxes;
};

const Measurer kMeasurers[] = {
    {"circle fit", [] { return std::make_unique<DistanceScanImage004>(nullptr); }, 0, false},
    {"linear fit", [] { return std::make_unique<DistanceScanImage004>(nullptr); }, 1, false},
    {"axis shift", [] { return std::make_unique<DistanceScanImage005>(nullptr); }, 0, true},
    {"per-axis thresholds", [] { return std::make_unique<DistanceScanImage006>(nullptr); }, 0, true},
};

int Measure(DistanceScanImage002& m, CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, double& dx, double& dy)
{
    if (auto* g = dynamic_cast<DistanceScanImage003*>(&m))
        return g->DistanceMeasure(region, a, b, dx, dy);
    return dynamic_cast<DistanceScanImage005&>(m).DistanceMeasure(region, a, b, dx, dy);
}

int Correct(DistanceScanImage002& m, CBereich_Offset* region, int nx, int ny, CI2Matrix* shots, PiezoPxlPos* target,
            PiezoPxlPos* current, double* means)
{
    if (auto* g = dynamic_cast<DistanceScanImage003*>(&m))
        return g->PositionsKorrektur(region, nx, ny, shots, target, current, means);
    return dynamic_cast<DistanceScanImage005&>(m).PositionsKorrektur(region, nx, ny, shots, target, current, means);
}

}  // namespace

// A shot displaced by a known sub-pixel shift against the reference: every
// measurement gives back the opposite of the shift.
TEST(ScanShift, MeasuresAKnownSubPixelShift)
{
    const double shifts[][2] = {{0.5, 0.0}, {0.3, -0.4}, {-0.25, 0.6}};
    CBereich_Offset region = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
    for (const Measurer& k : kMeasurers)
        for (const auto& s : shifts) {
            SCOPED_TRACE(std::string(k.name) + " shift " + std::to_string(s[0]) + "," + std::to_string(s[1]));
            auto m = k.make();
            Configure(*m, k.circleMethod);
            Plane reference = GratingShot(kRows, kColumns, 0, 0, 1.0, k.alongAxes);
            Plane compared = GratingShot(kRows, kColumns, s[0], s[1], 1.0, k.alongAxes);
            double dx = 9;
            double dy = 9;
            ASSERT_EQ(0, Measure(*m, &region, reference.view(), compared.view(), dx, dy));
            EXPECT_NEAR(-s[0], dx, 0.08);
            EXPECT_NEAR(-s[1], dy, 0.08);
        }
}

TEST(ScanShift, IdenticalShotsGiveNoShiftOrADegenerateCircle)
{
    Plane shot = GratingShot(kRows, kColumns, 0, 0);
    CBereich_Offset region = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
    for (const Measurer& k : kMeasurers) {
        SCOPED_TRACE(k.name);
        auto m = k.make();
        Configure(*m, k.circleMethod);
        double dx = 9, dy = 9;
        if (std::string(k.name) == "circle fit") {
            // All points at the origin fix no circle.
            EXPECT_THROW(Measure(*m, &region, shot.view(), shot.view(), dx, dy), int);
            continue;
        }
        ASSERT_EQ(0, Measure(*m, &region, shot.view(), shot.view(), dx, dy));
        EXPECT_NEAR(0.0, dx, 1e-9);
        EXPECT_NEAR(0.0, dy, 1e-9);
    }
}

// Scenes the measurement cannot work on end in the int 9; a region that does
// not fit the shots is refused.
TEST(ScanShift, DegenerateScenesThrowNine)
{
    CBereich_Offset region = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
    Plane good = GratingShot(kRows, kColumns, 0, 0);
    Plane flat(kRows, kColumns, 3000);
    Plane black(kRows, kColumns, 0);  // its green is flat as well
    Plane stripes(kRows, kColumns);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            stripes.at(y, x) = static_cast<unsigned short>(4000 + 1000 * std::sin(x * 0.25));
    Plane shiftedStripes = stripes;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            shiftedStripes.at(y, x) = static_cast<unsigned short>(4000 + 1000 * std::sin((x - 0.5) * 0.25));
    struct Case
    {
        const char* name;
        Plane* a;
        Plane* b;
        int maxGrey;
    };
    const Case cases[] = {
        {"flat reference", &flat, &good, 16383},
        {"black reference", &black, &good, 16383},
        {"stripes in one direction", &stripes, &shiftedStripes, 16383},
        {"max grey 1", &good, &good, 1},
    };
    for (const Measurer& k : kMeasurers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            auto m = k.make();
            Configure(*m, k.circleMethod);
            // Unsmoothed histograms: stripes fill one direction class alone.
            m->SmoothingHalfWidth = 0;
            m->MaxGrey = c.maxGrey;
            double dx = 0, dy = 0;
            try {
                Measure(*m, &region, c.a->view(), c.b->view(), dx, dy);
                ADD_FAILURE() << "no error";
            } catch (int code) {
                EXPECT_EQ(9, code);
            }
        }
    DistanceScanImage004 m(nullptr);
    CBereich_Offset outside = RegionOf(8, 8, kRows, kColumns - 9, 0);
    double dx = 0, dy = 0;
    EXPECT_EQ(-1, m.DistanceMeasure(&outside, good.view(), good.view(), dx, dy));
}

// A 2 x 2 and a 3 x 2 grid of shots at half-pixel steps: the walk measures
// every shot's pixel position back, leaves the nominal piezo values in the
// current records and records 3 n + 2 time entries.
TEST(ScanShift, WalkMeasuresThePixelPositionsOfAShotGrid)
{
    struct Grid
    {
        int nx, ny;
    };
    for (const Measurer& k : kMeasurers)
        for (Grid grid : {Grid{2, 2}, Grid{3, 2}}) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(grid.nx) + "x" + std::to_string(grid.ny));
            const int n = grid.nx * grid.ny;
            std::vector<Plane> planes;
            std::vector<CI2Matrix> shots(static_cast<std::size_t>(n));
            std::vector<PiezoPxlPos> target(static_cast<std::size_t>(n));
            std::vector<PiezoPxlPos> current(static_cast<std::size_t>(n));
            std::vector<double> means(static_cast<std::size_t>(n), 0.0);
            planes.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const double sx = 0.5 * (i % grid.nx);
                const double sy = 0.5 * (i / grid.nx);
                planes.push_back(GratingShot(kRows, kColumns, sx, sy, 1.0 + 0.01 * i, k.alongAxes));
                shots[static_cast<std::size_t>(i)].Init(kRows, kColumns, planes.back().pixels().data());
                target[static_cast<std::size_t>(i)].Init(100 + 50 * (i % grid.nx), 100 + 50 * (i / grid.nx), sx, sy);
            }
            auto m = k.make();
            Configure(*m, k.circleMethod, 1);
            CBereich_Offset region = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
            ASSERT_EQ(0, Correct(*m, &region, grid.nx, grid.ny, shots.data(), target.data(), current.data(),
                                 means.data()));
            for (int i = 0; i < n; ++i) {
                const auto& c = current[static_cast<std::size_t>(i)];
                EXPECT_NEAR(0.5 * (i % grid.nx), c.PosNormX, 0.1) << "shot " << i;
                EXPECT_NEAR(0.5 * (i / grid.nx), c.PosNormY, 0.1) << "shot " << i;
                EXPECT_EQ(100 + 50 * (i % grid.nx), c.PiezoX);
                EXPECT_NEAR(5000 * (1.0 + 0.01 * i), means[static_cast<std::size_t>(i)], 60);
                // Positions measured close to the wanted ones keep the piezo
                // values close to the nominal ones.
                EXPECT_NEAR(100 + 50 * (i % grid.nx), target[static_cast<std::size_t>(i)].PiezoX, 12);
            }
            EXPECT_EQ(3 * n + 2, m->GetTimeTable()->Count);
            EXPECT_EQ(3 * n + 2, m->GetMaxSendCount(grid.nx, grid.ny));
        }
}

TEST(ScanShift, WalkStopsWithTheMonitorsAbortCodeAndRefusesBadGrids)
{
    Plane a = GratingShot(kRows, kColumns, 0, 0);
    std::vector<CI2Matrix> shots(4);
    for (auto& s : shots)
        s.Init(kRows, kColumns, a.pixels().data());
    std::vector<PiezoPxlPos> target(4), current(4);
    double means[4] = {};
    CBereich_Offset region = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
    DistanceScanImage005 m(nullptr);
    Configure(m, 0);
    AblaufUeberwachung monitor(5);
    static int calls = 0;
    calls = 0;
    monitor.SetCountMsg(reinterpret_cast<void*>(+[](int, int) { return ++calls >= 3 ? 1 : 0; }));
    monitor.CallbackInterval = 1;
    m.SetAblaufUeberwachung(&monitor);
    try {
        m.PositionsKorrektur(&region, 2, 2, shots.data(), target.data(), current.data(), means);
        ADD_FAILURE() << "no abort";
    } catch (int code) {
        EXPECT_EQ(5, code);
    }
    EXPECT_EQ(0, m.WorkImage[0].Rows) << "working images released";
    m.SetAblaufUeberwachung(nullptr);
    EXPECT_EQ(-1, m.PositionsKorrektur(&region, 1, 4, shots.data(), target.data(), current.data(), means));
    EXPECT_EQ(-1, m.PositionsKorrektur(&region, 101, 1, shots.data(), target.data(), current.data(), means));
}

// Edge codes of straight ramps: the gradient's sector picks the hundreds,
// its other component the class inside.
TEST(ScanShift, EdgeMarksCodeTheGradientDirection)
{
    struct Case
    {
        const char* name;
        int slopeX, slopeY;
        int code;
    };
    const Case cases[] = {
        {"+x", 20, 0, 100}, {"+y", 0, 20, 300}, {"-x", -20, 0, 500}, {"-y", 0, -20, 700}, {"diagonal tie", 20, 20, 200},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Plane shot(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                shot.at(y, x) = static_cast<unsigned short>(3000 + k.slopeX * x + k.slopeY * y);
        CBereich_Offset region = RegionOf(16, 16, 47, 47, 0);
        Plane green(32, 32), mark(32, 32);
        DistanceScanImage004 m(nullptr);
        int ints[7] = {100, 500, 0, 80, 0, 1, 0};
        double doubles[4] = {0, 255, 0, 255};
        m.SetParameter(ints, doubles);
        try {
            // Nearly every interior pixel of a ramp is a straight edge pixel.
            EXPECT_GT(m.KantenMarkierung(&region, shot.view(), green.view(), mark.view()), 800);
        } catch (int code) {
            FAIL() << "threw " << code;
        }
        EXPECT_EQ(k.code, mark.at(15, 15));
        EXPECT_EQ(0, mark.at(0, 0)) << "the frame is not written";
    }
    DistanceScanImage004 m(nullptr);
    EXPECT_EQ(0, m.GetGradIndex(-5.0, 100));
    EXPECT_EQ(200, m.GetGradIndex(5.0, 100));
    EXPECT_EQ(100 + 70, m.GetGradIndex(0.5, 100));  // trunc(50 / 0.707107)
}

TEST(ScanShift, ParametersAreKeptInTheirRangesOnSet)
{
    DistanceScanImage006 m(nullptr);
    int ints[7] = {30, 1000, -5, 100, -1, 500, 1};
    double doubles[4] = {1, 2, 3, 4};
    m.SetParameter(ints, doubles);
    int back[7] = {};
    double backD[4] = {};
    m.GetParameter(back, backD);
    EXPECT_EQ(0, back[2]);
    EXPECT_EQ(100, back[5]);
    EXPECT_EQ(-1, back[4]);
    EXPECT_EQ(0xFFFFFFFFu, m.CalibrationVariant);
    EXPECT_EQ(4.0, backD[3]);
}

// The diagnostics of the gradient measurement: a shot against a copy of
// itself displaced by one column measures about (1, 0), and the picture's
// diameter runs from the centre about a quarter of the width to the right.
TEST(ScanShiftDiagnostics, DisplacedCopyDrawsTheShiftAsADiameter)
{
    Plane shot = GratingShot(kRows, kColumns, 0, 0);
    CBereich_Offset region = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
    Plane picture(64, 64, 77);
    DistanceScanImage004 m(nullptr);
    Configure(m, 0);
    ASSERT_EQ(0, m.GradientenVerschiebungsHistogramm(&region, shot.view(), 1, 0, picture.view()));
    EXPECT_NEAR(1.0, m.ShiftX, 0.15);
    EXPECT_NEAR(0.0, m.ShiftY, 0.15);
    // The diameter ends 2 * ShiftX * (64 / 4) / 2 columns right of the
    // centre; the class points lie on the circle around its middle.
    EXPECT_EQ(1000, picture.at(32, 36));
    EXPECT_EQ(1000, picture.at(32, 40));
    long long points = 0;
    for (auto v : picture.pixels())
        points += v != 0 && v != 1000;
    EXPECT_GT(points, 10);
    EXPECT_EQ(8 + 1 + 1, region.FirstColumn) << "the caller's region is shrunk and moved";
    EXPECT_EQ(kRows - 9 - 1 + 1, region.LastColumn);

    // Displacements that leave no region are refused.
    CBereich_Offset small = RegionOf(8, 8, 11, 11, 0);
    EXPECT_EQ(-1, m.GradientenVerschiebungsHistogramm(&small, shot.view(), 2, 0, picture.view()));

    // Another circle method than 0 or 1 draws nothing.
    Configure(m, 3);
    Plane untouched(64, 64, 77);
    CBereich_Offset again = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
    ASSERT_EQ(0, m.GradientenVerschiebungsHistogramm(&again, shot.view(), 1, 0, untouched.view()));
    EXPECT_EQ(77, untouched.at(10, 10));
}

TEST(ScanShiftDiagnostics, PairPicturesAndPerPixelFitsAgreeWithTheMeasurement)
{
    Plane a = GratingShot(kRows, kColumns, 0, 0);
    Plane b = GratingShot(kRows, kColumns, 0.4, 0.2);
    CBereich_Offset region = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
    DistanceScanImage004 m(nullptr);
    Configure(m, 0);
    Plane picture(64, 64);
    m.MaxGrey = 3;
    ASSERT_EQ(0, m.VerschiebungsKreis(&region, a.view(), b.view(), picture.view()));
    EXPECT_NEAR(-0.4, m.ShiftX, 0.08);
    EXPECT_NEAR(-0.2, m.ShiftY, 0.08);
    int maximum = 0;
    for (auto v : picture.pixels())
        if (v != 1000)
            maximum = std::max<int>(maximum, v);
    EXPECT_EQ(3, maximum) << "class counts saturate at the maximum grey value";

    // The per-pixel forms on the loaded pair.
    m.MaxGrey = 16383;
    double dx = 0, dy = 0;
    ASSERT_EQ(0, m.PairFrame(&region, a.view(), b.view(), [&] {
        m.VerschiebungsAbstand(dx, dy);
        m.GradientenVerschiebungsHistogrammAusBildern0(picture.view());
    }));
    EXPECT_NEAR(0.4, dx, 0.1) << "the opposite sign of the circle fit";
    EXPECT_NEAR(0.2, dy, 0.1);
}

// Two shots measured at one position leave the per-row calibration a 0 / 0:
// the targets keep their nominal piezo values and the walk reports 9.
TEST(ScanShift, WalkReportsACorrectionThatIsNotANumber)
{
    Plane a = GratingShot(kRows, kColumns, 0, 0, 1.0, true);
    std::vector<CI2Matrix> shots(2);
    for (auto& s : shots)
        s.Init(kRows, kColumns, a.pixels().data());
    std::vector<PiezoPxlPos> target = {{40, 40, 0, 0}, {90, 40, 0, 0}};
    std::vector<PiezoPxlPos> current(2);
    double means[2] = {};
    CBereich_Offset region = RegionOf(8, 8, kRows - 9, kColumns - 9, 0);
    DistanceScanImage005 m(nullptr);
    Configure(m, 0, 1);
    EXPECT_EQ(9, m.PositionsKorrektur(&region, 2, 1, shots.data(), target.data(), current.data(), means));
    EXPECT_EQ(90, target[1].PiezoX);
    EXPECT_EQ(40, target[1].PiezoY);
}
