// Corrections on full-resolution colour planes that need a colour ratio:
// the four-shot block corrections of points, columns and rows, the
// double-column corrections, the four-shot cluster fill, and the
// interface's dispatch of them. The planes keep fixed ratios to a linear
// green plane, so that a ratio-guided estimate can restore them.
#include "BlemishKorrektur.h"
#include "CBlemishPixel.h"
#include "HalmoInterpolationsInterface1.h"
#include "RGBBlemishClusterKorrektur000.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using darkroom_test::Plane;

constexpr int kRows = 40;
constexpr int kColumns = 48;

struct Planes
{
    Planes() : red(kRows, kColumns), green(kRows, kColumns), blue(kRows, kColumns)
    {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const int g = 1000 + 2 * r + 2 * c;
                green.at(r, c) = static_cast<unsigned short>(g);
                red.at(r, c) = static_cast<unsigned short>(g * 3 / 2);
                blue.at(r, c) = static_cast<unsigned short>(g / 2);
            }
    }
    Plane red, green, blue;
    Plane* all[3] = {&red, &green, &blue};
    // Spoils the 2 x 2 block at (r, c) of a plane.
    void Block(int plane, int r, int c)
    {
        for (int y : {r, r + 1})
            for (int x : {c, c + 1})
                all[plane]->at(y, x) = 9000;
    }
};

// Every pixel of every plane is within `tolerance` of the clean planes
// where `spoiled` says so, and bit-identical to `before` elsewhere.
void ExpectRestored(const Planes& p, const Planes& before, const std::function<bool(int, int, int)>& spoiled,
                    int tolerance)
{
    const Planes clean;
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (spoiled(k, r, c))
                    EXPECT_NEAR(p.all[k]->at(r, c), clean.all[k]->at(r, c), tolerance) << k << " " << r << " " << c;
                else
                    ASSERT_EQ(p.all[k]->at(r, c), before.all[k]->at(r, c)) << k << " " << r << " " << c;
            }
}

bool InBlock(int r, int c, int br, int bc)
{
    return r >= br && r <= br + 1 && c >= bc && c <= bc + 1;
}

TEST(FourShotCorrection, RestoresTheBlockOfEachSensorPixelInItsOwnPlane)
{
    // Red offset 0: red at even rows and columns, blue at odd ones.
    struct Spoil
    {
        int plane, r, c;
    };
    struct Case
    {
        const char* name;
        std::function<void(CBlemishPixel2&)> list;
        std::vector<Spoil> blocks;
    };
    std::vector<Spoil> column, row;
    for (int r = 8; r <= 20; ++r)
        column.push_back({r % 2 == 0 ? 1 : 2, r, 15});  // green and blue sensor pixels
    for (int c = 8; c <= 30; ++c)
        row.push_back({c % 2 == 0 ? 0 : 1, 20, c});  // red and green sensor pixels
    const Case cases[] = {
        {"green point", [](CBlemishPixel2& l) { l.PDV->AddPunktDefekt(10, 11); }, {{1, 10, 11}}},
        {"red point", [](CBlemishPixel2& l) { l.PDV->AddPunktDefekt(10, 10); }, {{0, 10, 10}}},
        {"blue point", [](CBlemishPixel2& l) { l.PDV->AddPunktDefekt(11, 11); }, {{2, 11, 11}}},
        {"column", [](CBlemishPixel2& l) { l.SDV->AddSpaltenDefekt(15, 8, 20); }, column},
        {"row", [](CBlemishPixel2& l) { l.ZDV->AddZeilenDefekt(20, 8, 30); }, row},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Planes p;
        for (const Spoil& s : c.blocks)
            p.Block(s.plane, s.r, s.c);
        const Planes before(p);
        CBlemishPixel2 list;
        c.list(list);
        list.Punktdefekte = list.PDV->akt_anz;
        list.Spaltendefekte = list.SDV->akt_anz;
        list.Zeilendefekte = list.ZDV->akt_anz;
        RGBBlemishKorrektur002 correction;
        correction.redOffset = 0;
        ASSERT_EQ(correction.Korrektur(p.red.view(), p.green.view(), p.blue.view(), &list), 1);
        ExpectRestored(p, before, [&](int k, int r, int col) {
            for (const Spoil& s : c.blocks)
                if (s.plane == k && InBlock(r, col, s.r, s.c))
                    return true;
            return false;
        }, 1);
    }
}

TEST(FourShotCorrection, PointsNearTheEdgeAndBadRedOffsetsAreLeftAlone)
{
    Planes p;
    p.Block(1, 2, 11);
    p.Block(1, kRows - 4, 11);
    const Planes before(p);
    CBlemishPixel2 list;
    list.PDV->AddPunktDefekt(2, 11);
    list.PDV->AddPunktDefekt(kRows - 4, 11);
    list.Punktdefekte = 2;
    RGBBlemishKorrektur002 correction;
    ASSERT_EQ(correction.Korrektur(p.red.view(), p.green.view(), p.blue.view(), &list), 1);
    correction.redOffset = 4;
    EXPECT_EQ(correction.Korrektur(p.red.view(), p.green.view(), p.blue.view(), &list), -1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(p.all[k]->pixels(), before.all[k]->pixels());
}

template <typename Correction>
void DoubleColumnCase(int column, bool corrected)
{
    Planes p;
    for (int r = 2; r <= 30; ++r)
        for (int k = 0; k < 3; ++k) {
            p.all[k]->at(r, column) = 9000;
            p.all[k]->at(r, column + 1) = 0;
        }
    const Planes before(p);
    CBlemishPixel2 list;
    list.DSDV->AddSpaltenDefekt(column, 2, 30);
    list.DoppelSpaltendefekte = 1;
    Correction correction;
    ASSERT_EQ(correction.Korrektur(p.red.view(), p.green.view(), p.blue.view(), &list), 1);
    // Rows from 9 on are corrected; above them the margin keeps the spoil.
    // Weights of one third each can truncate green by 1, which red's ratio
    // of 1.5 turns into 2.
    ExpectRestored(p, before, [&](int, int r, int c) {
        return corrected && r >= 9 && r <= 30 && (c == column || c == column + 1);
    }, 2);
}

TEST(FourShotCorrection, DoubleColumnsAreRebuiltInsideTheMargin)
{
    for (int column : {9, 8, kColumns - 11, kColumns - 10}) {
        SCOPED_TRACE(column);
        const bool inside = column >= 9 && column < kColumns - 10;
        DoubleColumnCase<RGBBlemishDSKorrektur000>(column, inside);
        DoubleColumnCase<RGBBlemishDSKorrektur003>(column, inside);
    }
}

TEST(FourShotCorrection, ClusterBlocksAreFilledFromTheOutsideIn)
{
    Planes p;
    // One red sensor pixel, and a 3 x 3 cluster of all colours whose
    // blocks overlap in every plane.
    p.Block(0, 12, 14);
    for (int r = 24; r < 27; ++r)
        for (int c = 20; c < 23; ++c)
            p.Block(r % 2 == 0 && c % 2 == 0 ? 0 : r % 2 == 1 && c % 2 == 1 ? 2 : 1, r, c);
    // A cluster whose box starts at row 3 stays.
    p.Block(1, 3, 31);
    const Planes before(p);
    CBlemishPixel2 list;
    list.CDV->AddClusterDefekt(12, 14, 1, 1);
    list.CDV->AddClusterDefekt(24, 20, 3, 3);
    list.CDV->AddClusterDefekt(3, 31, 1, 1);
    list.Clusterdefekte = 3;
    RGBBlemishClusterKorrektur000 correction;
    ASSERT_EQ(correction.Korrektur(p.red.view(), p.green.view(), p.blue.view(), &list), 0);
    ExpectRestored(p, before, [&](int k, int r, int c) {
        if (k == 0 && InBlock(r, c, 12, 14))
            return true;
        return r >= 24 && r <= 27 && c >= 20 && c <= 23 && before.all[k]->at(r, c) == 9000;
    }, 2);
    correction.redOffset = -1;
    EXPECT_EQ(correction.Korrektur(p.red.view(), p.green.view(), p.blue.view(), &list), -1);
}

TEST(FourShotCorrection, InterfaceChoosesTheCorrectionsById)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    auto run = [&](int id, int redOffset, bool withPhase) {
        Planes p;
        p.Block(1, 10, 11);  // a green point
        p.Block(0, 20, 30);  // a red cluster pixel
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(10, 11);
        list.Punktdefekte = 1;
        list.CDV->AddClusterDefekt(20, 30, 1, 1);
        list.Clusterdefekte = 1;
        const int result = withPhase ? hi.RGBBlemishKorrektur(id, redOffset, p.red.view(), p.green.view(),
                                                              p.blue.view(), &list)
                                     : hi.RGBBlemishKorrektur(id, p.red.view(), p.green.view(), p.blue.view(), &list);
        EXPECT_EQ(result, 0);
        const Planes clean;
        return std::make_pair(std::abs(p.green.at(10, 12) - clean.green.at(10, 12)) <= 1,
                              std::abs(p.red.at(21, 31) - clean.red.at(21, 31)) <= 1);
    };
    EXPECT_EQ(run(804, 0, true), std::make_pair(true, false)) << "804 runs the block correction only";
    EXPECT_EQ(run(805, 0, true), std::make_pair(true, true)) << "805 fills the clusters as well";
    EXPECT_EQ(run(805, 0, false), std::make_pair(true, false));
    // Without a shot phase the demosaic corrections run, double columns
    // included.
    for (int id : {802, 803, 804}) {
        Planes spoiled;
        for (int r = 12; r <= 20; ++r)
            for (int k = 0; k < 3; ++k)
                spoiled.all[k]->at(r, 20) = spoiled.all[k]->at(r, 21) = 9000;
        CBlemishPixel2 columns;
        columns.DSDV->AddSpaltenDefekt(20, 12, 20);
        columns.DoppelSpaltendefekte = 1;
        ASSERT_EQ(hi.RGBBlemishKorrektur(id, spoiled.red.view(), spoiled.green.view(), spoiled.blue.view(), &columns),
                  0);
        const Planes clean;
        EXPECT_NEAR(spoiled.green.at(16, 21), clean.green.at(16, 21), 1) << id;
        EXPECT_NEAR(spoiled.red.at(16, 20), clean.red.at(16, 20), 2) << id;
    }
    Planes p;
    Plane other(kRows, kColumns - 2);
    CBlemishPixel2 list;
    EXPECT_EQ(hi.RGBBlemishKorrektur(805, 0, p.red.view(), other.view(), p.blue.view(), &list), -1);
    EXPECT_EQ(hi.RGBBlemishKorrektur(802, p.red.view(), other.view(), p.blue.view(), &list), -1);
}

} // namespace
