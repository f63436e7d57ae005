// The scan facades as the hardware core drives them, and the piezo-scan
// interface's parameter blocks, records and variant selection.
#include "AssembleScanImage000.h"
#include "BayerRegions.h"
#include "ColorCameraScanCalibration.h"
#include "HalmoInterpolationsInterface.h"
#include "HalmoPiezoScanKalibrierungsInterface1.h"
#include "ProzessPrmListe.h"
#include "ScanScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace darkroom_test;

// The hardware core's sequence for c x c shots of W x H with per-shot gain
// errors: the output buffer holds planar R, G, B of f W x f H (f = c / 2)
// that reproduce the scene inside a frame of a few pixels.
TEST(ScanFacade, HardwareSequenceAssemblesPlanarRgbFor4And16And36Shots)
{
    const int shotRows = 16, shotColumns = 20;
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> spread(0.9, 1.0);
    for (int c : {2, 4, 6})
        for (int rotOffset : {0, 3}) {
            SCOPED_TRACE(std::to_string(c * c) + " shots, red offset " + std::to_string(rotOffset));
            const int f = c / 2;
            const int width = f * shotColumns, height = f * shotRows;
            const std::size_t plane = static_cast<std::size_t>(width) * height;
            std::vector<unsigned short> output(3 * plane, 0xABCD);
            std::vector<unsigned short> columnGreen;
            CCSC_Assemble facade(nullptr);
            for (int k = 0; k < c * c; ++k) {
                // The capture record's grid coordinates; the shot itself sees
                // the plane at the mirrored offset.
                const int gx = k % c, gy = k / c;
                RGBScanPosition seen(c - 1 - gx, c - 1 - gy, c, c);
                Plane shot = ShotOf(SmoothScene, rotOffset, seen, shotRows, shotColumns, spread(generator), 50);
                if (k == 0)
                    columnGreen.assign(plane, 0);
                facade.SetAssembleMatrizen(width, height, output.data(), output.data() + plane, columnGreen.data(),
                                           output.data() + 2 * plane);
                if (k == 0)
                    facade.InitAssemble(rotOffset);
                RGBScanPosition position(gx, gy, c, c);
                EXPECT_EQ(0, facade.AssembleStep2i(&position, shotColumns, shotRows, shot.pixels().data()));
            }
            EXPECT_EQ(c, facade.ScanPosition.StepX) << "the steps of the capture are kept";
            EXPECT_EQ(0, facade.ScanBalance());
            CBereich whole;
            whole.Init(0, 0, width - 1, height - 1);
            EXPECT_EQ(0, facade.ScanOutputWithFilter(&whole));
            // Inside a frame the scene comes back closely; in the frame the
            // mirrored borders keep it roughly, with no unfilled pixel.
            const int frame = 2 * f + 2;
            const int sites[3] = {0, 1, 3};
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const bool inside = y >= frame && y < height - frame && x >= frame && x < width - frame;
                        const int expected = SmoothScene(sites[p], y, x);
                        const int actual = output[static_cast<std::size_t>(p) * plane + y * width + x];
                        ASSERT_LE(std::abs(expected - actual), expected / (inside ? 25 : 4))
                            << "plane " << p << " at " << y << "," << x;
                    }
        }
}

TEST(ScanFacade, PlaneViewsAndTheMirroredStep)
{
    CCSC_Assemble facade(nullptr);
    std::vector<unsigned short> r(16), g1(16), g2(16, 7), b(16), g2b(16, 9);
    facade.SetAssembleMatrizen(4, 4, r.data(), g1.data(), g2.data(), b.data());
    facade.SetAssembleMatrizen(4, 4, r.data(), g1.data(), b.data());
    facade.InitAssemble(0);
    EXPECT_EQ(std::vector<unsigned short>(16, 0), g2) << "the kept G2 view is cleared too";
    int width = 0, height = 0;
    unsigned short *p1 = nullptr, *p2 = nullptr, *p4 = nullptr;
    facade.GetAssembleMatrizen(width, height, p1, p2, p4);
    EXPECT_EQ(r.data(), p1);
    EXPECT_EQ(g1.data(), p2);
    EXPECT_EQ(b.data(), p4);

    // (0, 0, 2, 2) mirrored is (1, 1): the first cell's red lands at (1, 1).
    std::vector<unsigned short> shot = {11, 12, 0, 0, 13, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    RGBScanPosition position(0, 0, 2, 2);
    ASSERT_EQ(0, facade.AssembleStep2i(&position, 4, 4, shot.data()));
    EXPECT_EQ(11, r[1 * 4 + 1]);
    EXPECT_EQ(14, b[2 * 4 + 2]);

    int major = 0, minor = 0, build = 0;
    EXPECT_EQ(1, facade.GetVersion(major, minor, build));
    EXPECT_EQ(14, minor);
    EXPECT_EQ(1, facade.GetLastError());
}

TEST(ScanFacade, AGivenInterpolationInterfaceOutlivesTheFacade)
{
    HalmoInterpolationsInterface* interpolation = CreateHalmoInterpolationsInterface(16383);
    {
        CCSC_Piezo facade(interpolation);
        EXPECT_EQ(interpolation, facade.InterpolationInterface);
        EXPECT_FALSE(facade.OwnsInterpolationInterface);
    }
    int major = 0, minor = 0, build = 0;
    EXPECT_EQ(0, interpolation->GetVersion(major, minor, build));
    delete interpolation;
}

namespace {

std::uint64_t g_context = 0;
int g_reports = 0;
int RecordContext(int, int, unsigned long context)
{
    g_context = context;
    ++g_reports;
    return 0;
}

int StopAtOnce(int, int)
{
    return 1;
}

}  // namespace

// One calibration pass over 2 x 2 shots taken half a pixel apart: the
// measured positions come back, the piezo values are rounded, the progress
// callback sees the whole 64-bit context, and an abort is returned as 5.
TEST(ScanFacade, CalibrationStepMeasuresPositionsAndCorrectsThePiezoValues)
{
    // Steep enough for the facade's strict straight-ramp tolerance (3 %) to
    // find its 1000 edge pixels.
    const int rows = 160, columns = 160;
    std::vector<Plane> planes;
    std::vector<unsigned short*> shots;
    int piezoX[4], piezoY[4];
    double wantedX[4], wantedY[4];
    planes.reserve(4);
    for (int i = 0; i < 4; ++i) {
        planes.push_back(GratingShot(rows, columns, 0.5 * (i % 2), 0.5 * (i / 2), 2.0));
        shots.push_back(planes.back().pixels().data());
        piezoX[i] = 100 + 60 * (i % 2);
        piezoY[i] = 100 + 60 * (i / 2);
        wantedX[i] = 0.5 * (i % 2);
        wantedY[i] = 0.5 * (i / 2);
    }
    CCSC_Piezo facade(nullptr);
    const unsigned long context = 0x123456789AULL;
    facade.SetProgressFunction_mC(RecordContext, 1, context);
    CBereich_Offset region = RegionOf(8, 8, rows - 9, columns - 9, 0);
    int outX[4], outY[4];
    double measuredX[4], measuredY[4];
    ASSERT_EQ(0, facade.CalibrationStep(&region, 2, 2, columns, rows, shots.data(), piezoX, piezoY, wantedX, wantedY,
                                        outX, outY, measuredX, measuredY));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(wantedX[i], measuredX[i], 0.1) << i;
        EXPECT_NEAR(wantedY[i], measuredY[i], 0.1) << i;
        EXPECT_NEAR(piezoX[i], outX[i], 15) << i;
        EXPECT_NEAR(piezoY[i], outY[i], 15) << i;
    }
    EXPECT_EQ(context, g_context);
    EXPECT_GT(g_reports, 0);

    double dx = 0, dy = 0;
    EXPECT_EQ(0, facade.MeasureImageDistance(&region, columns, rows, shots[0], shots[1], dx, dy));
    EXPECT_NEAR(-0.5, dx, 0.08);

    facade.SetProgressFunction(StopAtOnce, 1);
    EXPECT_EQ(5, facade.CalibrationStep(&region, 2, 2, columns, rows, shots.data(), piezoX, piezoY, wantedX, wantedY,
                                        outX, outY, measuredX, measuredY));
    std::vector<unsigned short*> many(101, shots[0]);
    EXPECT_EQ(-1, facade.CalibrationStep(&region, 101, 1, columns, rows, many.data(), piezoX, piezoY, wantedX,
                                         wantedY, outX, outY, measuredX, measuredY));
}

TEST(ScanInterface, ParameterBlocksAndTheirDefaults)
{
    HalmoPiezoScanKalibrierungsInterface1 scan(nullptr);
    int ints[20] = {};
    double doubles[20] = {};
    scan.GetParameter(11001, ints, doubles);
    const int expected[7] = {100, 10000, 0, 80, 0, 1, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], ints[i]) << i;
    EXPECT_EQ(255.0, doubles[3]);
    scan.GetParameter(15001, ints, doubles);
    EXPECT_EQ(1, ints[0]);
    EXPECT_EQ(1, ints[1]);

    int zero[20] = {};
    scan.SetParameter(1003, zero, doubles);
    scan.GetParameter(1003, ints, doubles);
    EXPECT_EQ(1, ints[0]);
    int grey[20] = {4095};
    scan.SetParameter(1999, grey, doubles);
    scan.SetParameter(1999, zero, doubles);
    scan.GetParameter(1999, ints, doubles);
    EXPECT_EQ(0, ints[0]);
    EXPECT_EQ(4095, scan.Measurement004->MaxGrey) << "a maximum of 0 does not reach the measurements";

    int n = 0, d = 0;
    for (int id : {1003, 12345, 11001}) {
        scan.GetParameterLen(id, n, d);
        EXPECT_EQ(7, n);
        EXPECT_EQ(4, d);
    }
    char name[24];
    scan.GetParameterName(15001, name);
    EXPECT_STREQ("ID_SCAN_ASSEMBLE_PRM", name);
    scan.GetParameterName(1, name);
    EXPECT_STREQ("ID_UNBEKANNT_PRM", name);

    // A calibration block reaches all three measurements.
    int block[20] = {30, 1000, 10, 100, 1, 2, 1};
    double limits[20] = {0, 200, 0, 200};
    scan.SetParameter(11001, block, limits);
    EXPECT_EQ(2, scan.Measurement005->SmoothingHalfWidth);
    EXPECT_EQ(200.0, scan.Measurement006->PiezoMaxX);
}

TEST(ScanInterface, BlocksAreFiledAsRecordsUnderOwnerSeven)
{
    HalmoPiezoScanKalibrierungsInterface1 scan(nullptr);
    std::unique_ptr<ProzessPrmListe> list(CreateProzessPrmListe());
    scan.WriteParameterToProzessPrm(15001, 4, list.get());
    scan.WriteParameterToProzessPrm(15001, 4, list.get());
    EXPECT_EQ(1, list->Anzahl);
    scan.WriteParameterToProzessPrm(15001, 2, list.get());
    scan.WriteParameterToProzessPrm(15001, 9, list.get());
    int numbers[3] = {};
    int count = 0;
    scan.GetParameterNummernFromProzessPrm(15001, 2, count, numbers, list.get());
    EXPECT_EQ(2, count);
    std::vector<int> inListOrder;
    for (ProzessPrmKnoten* node = list->Kopf; node; node = node->Next)
        inListOrder.push_back(node->Prm.OPrm[2]);
    ASSERT_EQ(3u, inListOrder.size());
    EXPECT_EQ(inListOrder[0], numbers[0]);
    EXPECT_EQ(inListOrder[1], numbers[1]);

    int changed[20] = {3, 0};
    double none[20] = {};
    scan.SetParameter(15001, changed, none);
    scan.ReadParameterFromProzessPrm(15001, 9, list.get());
    int ints[20] = {};
    scan.GetParameter(15001, ints, none);
    EXPECT_EQ(1, ints[0]) << "the record's values are back";
    scan.DeleteParameterFromProzessPrm(15001, 9, list.get());
    scan.SetParameter(15001, changed, none);
    scan.ReadParameterFromProzessPrm(15001, 9, list.get());
    scan.GetParameter(15001, ints, none);
    EXPECT_EQ(3, ints[0]) << "no record, no change";
}

TEST(ScanInterface, AlgorithmNumbersSelectTheVariants)
{
    HalmoPiezoScanKalibrierungsInterface1 scan(nullptr);
    // The in-place output 15002 is the green sum, whatever the planes.
    Plane r(6, 6), g1(6, 6, 100), g2(4, 4, 200), b(6, 6);
    CBereich region;
    region.Init(0, 0, 5, 5);
    EXPECT_EQ(0, scan.ScanOut(15002, &region, 16383, r.view(), g1.view(), g2.view(), b.view()));
    EXPECT_EQ(100, g1.at(0, 0));
    Plane g2same(6, 6, 200);
    EXPECT_EQ(0, scan.ScanOut(15002, &region, 16383, r.view(), g1.view(), g2same.view(), b.view()));
    EXPECT_EQ(150, g1.at(3, 3));

    // Completion with 15004 is the half-step mirror.
    RGBScanPosition steps(0, 0, 4, 4);
    std::vector<Plane> viaInterface, direct;
    for (int k = 0; k < 4; ++k) {
        Plane p = Numbered(12, 12);
        viaInterface.push_back(p);
        direct.push_back(p);
    }
    EXPECT_EQ(0, scan.CompleteAssemble(15004, 1, &steps, viaInterface[0].view(), viaInterface[1].view(),
                                       viaInterface[2].view(), viaInterface[3].view()));
    EvaluateScanBorderMirrow001(1, &steps, direct[0].view(), direct[1].view(), direct[2].view(), direct[3].view());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(direct[k].pixels(), viaInterface[k].pixels());

    // More phases than the balance tables hold are refused.
    RGBScanPosition wide(0, 0, 8, 6);
    EXPECT_EQ(-1, scan.ScanBalance(15002, &wide, 50, 16383, r.view(), g1.view(), g2same.view(), b.view()));
    // An error thrown by a measurement is the result.
    Plane flat(64, 64, 2000);
    CBereich_Offset inner = RegionOf(8, 8, 55, 55, 0);
    double dx = 0, dy = 0;
    EXPECT_EQ(9, scan.DistanceMeasure(11004, &inner, flat.view(), flat.view(), dx, dy));
    EXPECT_EQ(9, scan.DistanceMeasure(11002, &inner, flat.view(), flat.view(), dx, dy));
}

// The output with averaging (15005) into the caller's buffers of a region:
// merged green, corrected red and blue, the scene back inside the region.
TEST(ScanFacade, OutputWithAveragingFillsTheCallersBuffers)
{
    const int shotRows = 24, shotColumns = 24, c = 4, f = 2;
    const int width = f * shotColumns, height = f * shotRows;
    const std::size_t plane = static_cast<std::size_t>(width) * height;
    std::vector<unsigned short> r(plane), g1(plane), g2(plane), b(plane);
    CCSC_Assemble facade(nullptr);
    facade.SetAssembleMatrizen(width, height, r.data(), g1.data(), g2.data(), b.data());
    facade.InitAssemble(1);
    for (int k = 0; k < c * c; ++k) {
        RGBScanPosition position(k % c, k / c, c, c);
        Plane shot = ShotOf(SmoothScene, 1, position, shotRows, shotColumns);
        ASSERT_EQ(0, facade.AssembleStep2(&position, shotColumns, shotRows, shot.pixels().data()));
    }
    CBereich region;
    region.Init(8, 6, 39, 37);  // 32 x 32
    std::vector<unsigned short> outR(32 * 32), outG(32 * 32), outB(32 * 32);
    ASSERT_EQ(0, facade.ScanOutput(&region, 32, 32, outR.data(), outG.data(), outB.data()));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 32 + x;
            EXPECT_LE(std::abs(SmoothScene(0, y + 6, x + 8) - outR[i]), SmoothScene(0, y + 6, x + 8) / 50);
            EXPECT_LE(std::abs(SmoothScene(1, y + 6, x + 8) - outG[i]), SmoothScene(1, y + 6, x + 8) / 50);
            EXPECT_LE(std::abs(SmoothScene(3, y + 6, x + 8) - outB[i]), SmoothScene(3, y + 6, x + 8) / 50);
        }
}
