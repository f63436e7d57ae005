// Every image function on empty, one-row, one-column and odd-sized images and
// with radii far too large for them: each either works or refuses, and the
// sanitizers see no access outside the buffers.
#include "BVAlgorithmen0.h"
#include "BVAlgorithmen1.h"
#include "BayermatrixGruengradient.h"
#include "BildAbtastung.h"
#include "BildAlgorithmenInterface1.h"
#include "BildVerdopplung000.h"
#include "BildVerdopplung001.h"
#include "GaussFilter000.h"
#include "GaussZeilenFilter000.h"
#include "MedianFilter000.h"
#include "SchachbrettFilter000.h"
#include "SchachbrettFilter001.h"
#include "SchachbrettFilter002.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

const std::pair<int, int> kSizes[] = {{0, 0},   {0, 5},   {5, 0},   {1, 1},   {1, 2},   {2, 1},   {1, 9},
                                      {9, 1},   {2, 2},   {2, 3},   {3, 2},   {3, 3},   {4, 5},   {5, 7},
                                      {7, 6},   {8, 8},   {9, 13},  {17, 11}, {33, 31}, {63, 64}, {64, 63}};
const int kRadii[] = {-1, 0, 1, 2, 3, 10, 1000, INT_MAX};

int Half(int n)
{
    return (n + 1) / 2;
}

// The median throws its refusals; everything else returns them.
void Median(int radius, Plane& in, Plane& out)
{
    try {
        MedianFilter000().MedianBerechnung(radius, in.view(), out.view());
    } catch (int code) {
        EXPECT_TRUE(code == 7 || code == 8) << code;
    }
}

}  // namespace

TEST(DegenerateSizes, FiltersWorkOrRefuse)
{
    std::uint32_t seed = 500;
    for (const auto& size : kSizes) {
        const int rows = size.first;
        const int columns = size.second;
        Plane in(rows, columns);
        in.randomise(seed++, 65535);
        Plane out(rows, columns);
        for (int r : kRadii) {
            GaussFilter000().GaussMittelung(r, in.view(), out.view());
            GaussZeilenFilter000().ZeilenMittelung(r, in.view(), out.view());
            GaussZeilenFilter000().SpaltenMittelung(r, in.view(), out.view());
            Median(r, in, out);
            auto algorithms = std::unique_ptr<BildAlgorithmenInterface>(CreateBildAlgorithmenInterface(16383));
            Plane mosaic(in);
            algorithms->GaussFilterBM(r, mosaic.view(), 0);
            algorithms->GaussFilterBM(1, r, mosaic.view(), 0);
        }
        for (int phase = -1; phase < 5; ++phase) {
            SchachbrettFilter00(in.view(), out.view(), phase);
            SchachbrettFilter000().Filterung(phase, in.view(), out.view());
            SchachbrettFilter001().Filterung(phase, in.view(), out.view());
            for (int set = 0; set < 3; ++set) {
                SchachbrettFilter002 filter;
                filter.SetFilterKoeffizienten(set);
                filter.Filterung(phase, in.view(), out.view());
            }
            Plane copy(in);
            SchachbrettFilter02(copy.view(), phase);
            SchachbrettDifferenz00(in.view(), copy.view(), out.view(), phase, 8192);
            BayermatrixGruengradient_00(phase, in.view(), out.view());
            BayermatrixGruengradient_01(phase, in.view(), out.view());
            BayermatrixGruengradient_02(phase, in.view(), out.view());
            BayermatrixGruengradient_03(phase, in.view(), out.view());
            ColourImage gradients(rows, columns);
            BayermatrixGruengradient_03(phase, in.view(), gradients.view());
            Plane green(rows, columns);
            BayermatrixGrueninterpolation_01(phase, in.view(), out.view(), green.view());
        }
        GaussSchaerfung00(in.view(), out.view(), 16383);
    }
}

TEST(DegenerateSizes, ResamplingWorksOrRefuses)
{
    std::uint32_t seed = 600;
    for (const auto& size : kSizes) {
        const int rows = size.first;
        const int columns = size.second;
        Plane in(rows, columns);
        in.randomise(seed++, 16383);
        for (int step : {-1, 0, 1, 2, 3, 7}) {
            Plane sub(Half(rows), Half(columns));
            BildUnterAbtastung(step, 0, 0, in.view(), sub.view());
            BildUnterAbtastung(step, 1, 1, in.view(), sub.view());
            BildAbtastung(step, in.view(), sub.view());
            Plane big(2 * rows + 1, 2 * columns + 1);
            BildVergroesserung(step, in.view(), big.view());
        }
        for (const auto& outSize : {std::pair<int, int>{2 * rows / 3, 2 * columns / 3}, {rows, columns}, {3, 3}}) {
            Plane reduced(outSize.first, outSize.second);
            BildUnterAbtastung_2_3(0, 0, in.view(), reduced.view());
            BildUnterAbtastung_2_3(1, 2, in.view(), reduced.view());
        }
        for (const auto& outSize :
             {std::pair<int, int>{2 * rows, 2 * columns}, {2 * rows - 1, 2 * columns}, {2 * rows + 1, 2 * columns}}) {
            if (outSize.first < 0)
                continue;
            Plane doubled(outSize.first, outSize.second);
            BildVerdopplung(in.view(), doubled.view());
            BildVerdopplung2(in.view(), doubled.view());
            BildVerdopplung000().Verdopplung(16383, in.view(), doubled.view());
            BildVerdopplung001().Verdopplung(16383, in.view(), doubled.view());
            auto algorithms = std::unique_ptr<BildAlgorithmenInterface>(CreateBildAlgorithmenInterface(16383));
            for (int mode : {0, 1, 2})
                algorithms->PixelVerdopplung(16383, in.view(), doubled.view(), mode);
            ColourImage planes(rows, columns, 1000);
            std::vector<unsigned char> bytes(3 * static_cast<std::size_t>(outSize.first) * outSize.second);
            C3I1Matrix rgb;
            rgb.Init(outSize.first, outSize.second, bytes.data());
            BildVerdopplung(planes.view(), &rgb, 6);
        }
    }
}

TEST(DegenerateSizes, CopiesAndBayerPlanesWorkOrRefuse)
{
    std::uint32_t seed = 700;
    for (const auto& size : kSizes) {
        const int rows = size.first;
        const int columns = size.second;
        Plane in(rows, columns);
        in.randomise(seed++, 16383);
        Plane out(rows, columns);
        Plane transposed(columns, rows);
        SchnelleBildCopy(in.view(), out.view());
        BildSpiegelung(in.view(), transposed.view());
        BildDifferenzBetrag(in.view(), out.view());
        CBereich whole;
        whole.Init(0, 0, columns - 1, rows - 1);
        CBereich centre;
        centre.Init(columns / 2, rows / 2, columns / 2, rows / 2);
        CPunkt origin;
        BVA_CopyMatrix(&whole, in.view(), &origin, out.view());
        BVA_CopyMatrix(&centre, in.view(), out.view());
        BVA_CopyMatrix2(&whole, in.view(), &origin, out.view(), 100);
        BVA_XORMatrix(&whole, in.view(), &origin, out.view(), 0);
        BVA_RandSpiegelung(&centre, out.view());
        BVA_RandSpiegelung(&whole, out.view(), 30);
        Plane second(rows, columns), third(rows, columns);
        SetMatrixRand(&centre, 3, out.view(), second.view(), third.view());
        for (int phase = -1; phase < 5; ++phase) {
            Plane plane(rows / 2, columns / 2);
            ExtractFarbeAusBayermatrix(phase, in.view(), plane.view());
            CopyFarbeInBayermatrix(phase, plane.view(), out.view());
            CopyBayermatrixToRGB(phase, in.view(), out.view(), second.view(), third.view());
            ColourImage half(Half(rows), Half(columns));
            ExtractRGBAusBayermatrix(phase, in.view(), in.view(), half.view());
            ExtractRGBAusBayermatrix3(phase, in.view(), in.view(), half.view());
            ExtractRGBAusBayermatrix(phase, in.view(), half.view());
            std::vector<unsigned char> bytes(3 * static_cast<std::size_t>(Half(rows)) * Half(columns));
            C3I1Matrix rgb;
            rgb.Init(Half(rows), Half(columns), bytes.data());
            ExtractRGBAusBayermatrix(phase, in.view(), in.view(), &rgb, 6);
            ExtractRGBAusBayermatrix(phase, in.view(), &rgb, 6);
            ColourImage quarter(rows / 4 + 1, columns / 4);
            ExtractRGBAusBayermatrix2(phase, in.view(), quarter.view());
        }
        for (int bits : {0, 1, 8, 16, 31, 40}) {
            Plane copy(in);
            Wurzelung00(copy.view(), 16383, bits);
            EntWurzelung00(copy.view(), 16383, bits);
            WurzelReduktion00(copy.view(), 16383, bits);
            Wurzelung00(copy.view(), 0, bits);
        }
        double colours[3] = {1, 2, 3};
        for (int offset = -1; offset < 5; ++offset) {
            Plane copy(in);
            WeissAbgleich00(copy.view(), 16383, colours, offset, 64);
            WeissAbgleich01(copy.view(), 16383, colours, offset, 64);
        }
        WeissAbgleich00(out.view(), second.view(), third.view(), 16383, colours, 64);
    }
}
