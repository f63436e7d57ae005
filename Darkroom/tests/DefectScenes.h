// Scenes and the standard correction shared by the defect tests.
#pragma once

#include "BlemishKorrektur.h"
#include "CBlemishPixel.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace darkroom_test {

// A dark-frame-like mosaic: a level per Bayer phase, a gentle slope and
// seeded noise of +-noise.
inline Plane DefectScene(int rows, int columns, std::uint32_t seed, int noise)
{
    Plane p(rows, columns);
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> jitter(-noise, noise);
    const int level[4] = {900, 1400, 1350, 700};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.at(r, c) = static_cast<unsigned short>(level[(r % 2) * 2 + c % 2] + r + c / 2 + jitter(generator));
    return p;
}

// Every count of the list set to its vector's records.
inline void SyncCounts(CBlemishPixel2& list)
{
    list.Punktdefekte = list.PDV->akt_anz;
    list.Spaltendefekte = list.SDV->akt_anz;
    list.Zeilendefekte = list.ZDV->akt_anz;
    list.Clusterdefekte = list.CDV->akt_anz;
    list.DoppelSpaltendefekte = list.DSDV->akt_anz;
}

// The list's points as a set; a point listed twice fails the test.
inline std::set<std::pair<int, int>> ListedPoints(const CBlemishPixel2& list)
{
    std::set<std::pair<int, int>> points;
    for (int i = 0; i < list.Punktdefekte; ++i)
        points.insert({list.PDV->V[static_cast<std::size_t>(i)].znr, list.PDV->V[static_cast<std::size_t>(i)].snr});
    EXPECT_EQ(static_cast<int>(points.size()), list.Punktdefekte) << "a point listed twice";
    return points;
}

// How many records of the list cover each pixel.
inline std::map<std::pair<int, int>, int> Coverage(const CBlemishPixel2& l)
{
    std::map<std::pair<int, int>, int> seen;
    for (int i = 0; i < l.Punktdefekte; ++i)
        ++seen[{l.PDV->V[i].znr, l.PDV->V[i].snr}];
    for (int i = 0; i < l.Spaltendefekte; ++i)
        for (int r = l.SDV->V[i].znr_first; r <= l.SDV->V[i].znr_last; ++r)
            ++seen[{r, l.SDV->V[i].snr}];
    for (int i = 0; i < l.Zeilendefekte; ++i)
        for (int c = l.ZDV->V[i].snr_first; c <= l.ZDV->V[i].snr_last; ++c)
            ++seen[{l.ZDV->V[i].znr, c}];
    for (int i = 0; i < l.DoppelSpaltendefekte; ++i)
        for (int r = l.DSDV->V[i].znr_first; r <= l.DSDV->V[i].znr_last; ++r) {
            ++seen[{r, l.DSDV->V[i].snr}];
            ++seen[{r, l.DSDV->V[i].snr + 1}];
        }
    for (int i = 0; i < l.Clusterdefekte; ++i) {
        const ClusterDefekt& k = l.CDV->V[i];
        for (int r = 0; r < k.height; ++r)
            for (int c = 0; c < k.width; ++c)
                if (k.mask[static_cast<std::size_t>(r * k.width + c)])
                    ++seen[{k.znr_first + r, k.snr_first + c}];
    }
    return seen;
}

// The standard correction of every capture, in its order; false when a
// step refuses.
inline bool Correct509(CI2Matrix* image, CBlemishPixel2* list)
{
    int ints[4] = {0, 0, 0, 0};
    double doubles[1] = {0.0};
    BlemishKorrektur007 points;
    BlemishDSKorrektur004 doubleColumns;
    BlemishClusterKorrektur3 clusters;
    BlemishClusterGlaettung2 smoothing;
    for (MemberAlgorithm* m : std::vector<MemberAlgorithm*>{&points, &doubleColumns, &clusters, &smoothing})
        m->SetParameter(ints, doubles);
    return points.Korrektur(image, list) == 1 && doubleColumns.Korrektur(image, list) == 1 &&
           clusters.Korrektur(image, list) == 1 && smoothing.Glaettung(image, list) == 1;
}

// Every pixel that `damaged` says was damaged is back within `tolerance` of
// the clean scene; every other pixel is bit-identical.
inline void ExpectRestoredOnly(const Plane& image, const Plane& clean, const std::function<bool(int, int)>& damaged,
                               int tolerance)
{
    for (int r = 0; r < image.rows(); ++r)
        for (int c = 0; c < image.columns(); ++c) {
            if (damaged(r, c))
                EXPECT_NEAR(image.at(r, c), clean.at(r, c), tolerance) << "pixel " << r << "," << c;
            else
                ASSERT_EQ(image.at(r, c), clean.at(r, c)) << "pixel " << r << "," << c;
        }
}

} // namespace darkroom_test
