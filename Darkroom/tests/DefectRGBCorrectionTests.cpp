// Point, column and row corrections on demosaiced planes: injected defects
// are restored on smooth planes, defects near the edges stay, the clamps
// hold, and the list's sensor coordinates are moved by the offsets.
#include "BlemishKorrektur.h"
#include "CBlemishPixel.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using darkroom_test::Plane;

constexpr int kRows = 40;
constexpr int kColumns = 48;

struct Planes
{
    Planes()
        : red(kRows, kColumns), green(kRows, kColumns), blue(kRows, kColumns)
    {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
            {
                red.at(r, c) = static_cast<unsigned short>(800 + 3 * r + c);
                green.at(r, c) = static_cast<unsigned short>(1000 + r + 2 * c);
                blue.at(r, c) = static_cast<unsigned short>(600 + 2 * r + 2 * c);
            }
    }
    Plane* all[3] = {&red, &green, &blue};
    Plane red, green, blue;

    void Spoil(int r, int c)
    {
        red.at(r, c) = 9000;
        green.at(r, c) = 0;
        blue.at(r, c) = 16000;
    }
};

template <typename Correction>
void ExpectRestored(const std::function<void(CBlemishPixel&, Planes&)>& inject,
                    const std::function<bool(int, int)>& restored)
{
    const Planes clean;
    Planes p;
    CBlemishPixel2 list;
    inject(list, p);
    const Planes spoiled(p);
    Correction correction;
    ASSERT_EQ(correction.Korrektur(p.red.view(), p.green.view(), p.blue.view(), &list), 1);
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
            {
                if (restored(r, c))
                    EXPECT_NEAR(p.all[k]->at(r, c), clean.all[k]->at(r, c), 3) << k << " " << r << " " << c;
                else
                    EXPECT_EQ(p.all[k]->at(r, c), spoiled.all[k]->at(r, c)) << k << " " << r << " " << c;
            }
}

TEST(DefectRGBCorrection, RestoresPointsColumnsAndRowsInsideTheBorder)
{
    // Points at rows 3 and rows - 5 are corrected; at 2 and rows - 4 not.
    // Columns reach row rows - 4; the row stops at column columns - 4.
    const auto inject = [](CBlemishPixel& list, Planes& p) {
        for (const auto& [r, c] : {std::pair{3, 10}, std::pair{kRows - 5, 12}, std::pair{2, 14}, std::pair{kRows - 4, 16},
                                   std::pair{20, 20}, std::pair{20, 21}})
        {
            list.PDV->AddPunktDefekt(r, c);
            p.Spoil(r, c);
        }
        list.SDV->AddSpaltenDefekt(30, 0, kRows - 1);
        list.SDV->AddSpaltenDefekt(34, 0, 2);
        for (int r = 0; r < kRows; ++r)
            p.Spoil(r, 30);
        for (int r = 0; r <= 2; ++r)
            p.Spoil(r, 34);
        list.ZDV->AddZeilenDefekt(10, 0, kColumns - 1);
        for (int c = 0; c < kColumns; ++c)
            if (c != 30)
                p.Spoil(10, c);
        list.Punktdefekte = 6;
        list.Spaltendefekte = 2;
        list.Zeilendefekte = 1;
    };
    const auto restored = [](int r, int c) {
        if (c == 30)
            return r >= 3 && r <= kRows - 4;
        if (r == 10)
            return c >= 3 && c <= kColumns - 4;
        return (r == 3 && c == 10) || (r == kRows - 5 && c == 12) || (r == 20 && (c == 20 || c == 21));
    };
    ExpectRestored<RGBBlemishKorrektur000>(inject, restored);
    ExpectRestored<RGBBlemishKorrektur001>(inject, restored);
}

TEST(DefectRGBCorrection, SmoothestColumnVariantSkipsColumnsStartingAtTheLastRow)
{
    const auto inject = [](CBlemishPixel& list, Planes& p) {
        list.SDV->AddSpaltenDefekt(20, kRows - 4, kRows - 1);
        list.Spaltendefekte = 1;
        for (int r = kRows - 4; r < kRows; ++r)
            p.Spoil(r, 20);
    };
    ExpectRestored<RGBBlemishKorrektur000>(inject, [](int r, int c) { return c == 20 && r == kRows - 4; });
    ExpectRestored<RGBBlemishKorrektur001>(inject, [](int, int) { return false; });
}

TEST(DefectRGBCorrection, ValuesStayWithinTheGreyRangeAndZeroGreenCountsAsOne)
{
    Planes p;
    // Green neighbours 0 and 0 left and right, colour neighbours 10 and 20:
    // the ratio is 30 / 2 times the new green, clamped to the max grey.
    for (int c = 0; c < kColumns; ++c)
        p.green.at(20, c) = static_cast<unsigned short>(c % 2 ? 0 : 4000);
    for (int r = 0; r < kRows; ++r)
        p.green.at(r, 21) = 4000;
    p.green.at(20, 20) = p.green.at(20, 22) = 0;
    p.red.at(20, 20) = 10;
    p.red.at(20, 22) = 20;
    CBlemishPixel list;
    list.PDV->AddPunktDefekt(120, 21);
    list.Punktdefekte = 1;
    RGBBlemishKorrektur000 correction;
    int ints[4] = {100, 0};
    double doubles[1] = {};
    correction.SetParameter(ints, doubles);
    correction.MaxGrau = 16383;
    ASSERT_EQ(correction.Korrektur(p.red.view(), p.green.view(), p.blue.view(), &list), 1);
    const int green = p.green.at(20, 21);
    EXPECT_GE(green, 1);
    EXPECT_EQ(p.red.at(20, 21), std::min(15 * green, 16383));

    // An estimate below 0 is written as the min grey.
    Planes q;
    for (int c = 0; c < kColumns; ++c)
        q.green.at(25, c) = static_cast<unsigned short>(std::abs(c - 25) == 1 ? 0 : 16000);
    for (int r = 0; r < kRows; ++r)
        q.green.at(r, 25) = static_cast<unsigned short>(std::abs(r - 25) == 1 ? 0 : 16000);
    CBlemishPixel negative;
    negative.PDV->AddPunktDefekt(25, 25);
    negative.Punktdefekte = 1;
    RGBBlemishKorrektur000 plain;
    ASSERT_EQ(plain.Korrektur(q.red.view(), q.green.view(), q.blue.view(), &negative), 1);
    EXPECT_EQ(q.green.at(25, 25), 1);
    EXPECT_EQ(plain.Korrektur(q.red.view(), q.green.view(), nullptr, &negative), -1);
}

} // namespace
