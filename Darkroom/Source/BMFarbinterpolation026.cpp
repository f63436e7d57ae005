#include "BMFarbinterpolation026.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

BMFarbinterpolation026::BMFarbinterpolation026()
    : Weight(0.8),
      WeightSingle(0.8f),
      IterationIndex(0),
      IterationCount(2),
      GreenScratch(nullptr),
      RedScratch(nullptr),
      BlueScratch(nullptr),
      ChangeThreshold(100)
{
    PassCount = 2 * IterationCount + 4;
    for (int k = 0; k < PassCount; ++k)
        StepBorder[k] = 2;
}

int BMFarbinterpolation026::SetParameter(int* ints, double* doubles)
{
    if (ints)
        PeakThreshold = ints[2];
    if (doubles) {
        Weight = doubles[0];
        WeightSingle = static_cast<float>(doubles[0]);
    }
    return 1;
}

int BMFarbinterpolation026::GetParameter(int* ints, double* doubles)
{
    if (ints)
        ints[2] = PeakThreshold;
    if (doubles)
        doubles[0] = Weight;
    return 1;
}

void BMFarbinterpolation026::TimingEntry(const char* step)
{
    TimeTable->AddEintrag(TimingStep++, step);
}

void BMFarbinterpolation026::ShareScratchPlanes()
{
    RedScratch = &VerticalCurvature;
    GreenScratch = &HorizontalCurvature;
    BlueScratch = &HorizontalCurvature;
}

int BMFarbinterpolation026::Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                                        CI2Matrix* blue)
{
    return RunColourRatioModel(region, bayer, red, green, blue);
}

int BMFarbinterpolation026::RunColourRatioModel(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red,
                                                CI2Matrix* green, CI2Matrix* blue)
{
    const int code = BeginTimedRun(region, bayer, red, green, blue);
    if (code != 0)
        return code;
    ShareScratchPlanes();
    GreenPasses();
    // The fill makes the first iteration recompute every red and blue site.
    GreenPeakIterations(0xffff);
    RedBlueInitialisation();
    TimingEntry("Rot-Blau Initialisierung");
    RedBluePeakIterations();
    if (CompletesBorder())
        RandSpiegelung(1, 1, 1, 1);
    ParameterExit();
    TimingEntry(" Bildcopy oder Randspiegelung");
    return 0;
}

int BMFarbinterpolation026::BeginTimedRun(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red,
                                          CI2Matrix* green, CI2Matrix* blue)
{
    TimeTable->Reset();
    TimingStep = 0;
    const int code = BeginRun(region, bayer, red, green, blue);
    if (code == 0)
        TimingEntry("Start BMI");
    return code;
}

void BMFarbinterpolation026::GreenPeakIterations(unsigned short fill)
{
    std::fill(GreenScratch->Pixels,
              GreenScratch->Pixels + static_cast<long long>(GreenScratch->Rows) * GreenScratch->Columns, fill);
    const long long P = PlaneColumns;
    for (IterationIndex = 0; IterationIndex < IterationCount; ++IterationIndex) {
        CI2Matrix* source = IterationIndex % 2 == 0 ? WorkGreen : GreenScratch;
        CI2Matrix* target = IterationIndex % 2 == 0 ? GreenScratch : WorkGreen;
        WalkPass([&] {
            unsigned short* s = CellOf(source);
            unsigned short* t = CellOf(target);
            // The measured greens pass through.
            t[1] = s[1];
            t[P] = s[P];
            const long long sites[2] = {0, P + 1};
            unsigned short* bayerSites[2] = {Cell, Cell + BayerDiagonalPlus};
            for (int k = 0; k < 2; ++k) {
                const long long at = sites[k];
                t[at] = GreenSiteNeedsCorrection(t[at], s[at], at)
                            ? static_cast<unsigned short>(PikKorrektur(bayerSites[k], s + at))
                            : s[at];
            }
        });
        TimingEntry("Gruen Pik-Iteration");
    }
}

bool BMFarbinterpolation026::GreenSiteNeedsCorrection(int target, int source, long long) const
{
    return std::abs(target - source) > ChangeThreshold;
}

void BMFarbinterpolation026::RedBlueInitialisation()
{
    ColourTransferPass();
}

void BMFarbinterpolation026::RedBluePeakIterations()
{
    for (CI2Matrix* scratch : {RedScratch, BlueScratch})
        std::fill(scratch->Pixels, scratch->Pixels + static_cast<long long>(scratch->Rows) * scratch->Columns,
                  static_cast<unsigned short>(257));
    const long long P = PlaneColumns;
    // The eight colour sites of a cell: red at the red site, blue at the blue
    // site, red at the greens and the blue site, blue at the greens and the
    // red site.
    const struct
    {
        bool red;
        long long at;
    } sites[8] = {{true, 0}, {false, P + 1}, {true, 1}, {true, P}, {true, P + 1}, {false, 1}, {false, P}, {false, 0}};
    for (IterationIndex = 0; IterationIndex < IterationCount; ++IterationIndex) {
        const bool even = IterationIndex % 2 == 0;
        CI2Matrix* redSource = even ? WorkRed : RedScratch;
        CI2Matrix* redTarget = even ? RedScratch : WorkRed;
        CI2Matrix* blueSource = even ? WorkBlue : BlueScratch;
        CI2Matrix* blueTarget = even ? BlueScratch : WorkBlue;
        WalkPass([&] {
            unsigned short* g = CellOf(WorkGreen);
            for (const auto& site : sites) {
                unsigned short* s = CellOf(site.red ? redSource : blueSource) + site.at;
                unsigned short* t = CellOf(site.red ? redTarget : blueTarget) + site.at;
                *t = std::abs(*t - *s) > ChangeThreshold ? static_cast<unsigned short>(PikKorrektur1(g + site.at, s))
                                                         : *s;
            }
        });
        TimingEntry("Rot-Blau Pikiteration");
    }
}

float BMFarbinterpolation026::FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM)
{
    if (gP == gM) {
        if (gM == 0)
            return static_cast<float>(c0);
        // The base of the sum is the neighbours' reference gM.
        const int sum = cM - gM + cP - gM;
        const int twice = 2 * gM;
        return static_cast<float>(gM) + static_cast<float>(g0) * static_cast<float>(sum) / static_cast<float>(twice);
    }
    float sum = 0.0f;
    int count = 0;
    if (gM > 0) {
        sum += static_cast<float>(cM - gM) / static_cast<float>(gM);
        ++count;
    }
    if (gP > 0) {
        sum += static_cast<float>(cP - gP) / static_cast<float>(gP);
        ++count;
    }
    if (count == 0)
        return static_cast<float>(c0);
    return static_cast<float>(g0) + sum * (static_cast<float>(g0) / static_cast<float>(count));
}

int BMFarbinterpolation026::Blend(int current, float estimate) const
{
    const float r = WeightSingle * static_cast<float>(current) + (1.0f - WeightSingle) * estimate;
    return Clamp(static_cast<double>(r));
}

int BMFarbinterpolation026::BlendCloser(int current, float h, float v) const
{
    const float c = static_cast<float>(current);
    const float e = static_cast<double>(std::fabs(c - h)) > static_cast<double>(std::fabs(c - v)) ? v : h;
    return Blend(current, e);
}

int BMFarbinterpolation026::PikKorrektur(unsigned short* P, unsigned short* Q)
{
    const long long q = PlaneColumns;
    const long long p = BayerColumns;
    return BlendCloser(Q[0], FarbRekursion(Q[0], Q[2], Q[-2], P[0], P[2], P[-2]),
                       FarbRekursion(Q[0], Q[2 * q], Q[-2 * q], P[0], P[2 * p], P[-2 * p]));
}

int BMFarbinterpolation026::PikKorrektur1(unsigned short* G, unsigned short* C)
{
    const long long q = PlaneColumns;
    return BlendCloser(C[0], FarbRekursion(C[0], C[2], C[-2], G[0], G[2], G[-2]),
                       FarbRekursion(C[0], C[2 * q], C[-2 * q], G[0], G[2 * q], G[-2 * q]));
}

int BMFarbinterpolation026::FarbKorrelation3(unsigned short* g, unsigned short* c, int i, int j)
{
    const float g0 = g[0];
    const float gP = g[i];
    const float gM = g[-i];
    const float cP = c[j];
    const float cM = c[-j];
    float result = (cP + cM) / 2.0f;
    if (gP == gM) {
        if (gM > 0.0f)
            result = gM + g0 * (cM + cP - 2.0f * gM) / (2.0f * gM);
    } else if (gM > 0.0f && gP > 0.0f) {
        result = g0 + (g0 / 2.0f) * ((cM - gM) / gM + (cP - gP) / gP);
    } else if (gM > 0.0f) {
        result = g0 + g0 * (cM - gM) / gM;
    } else if (gP > 0.0f) {
        result = g0 + g0 * (cP - gP) / gP;
    }
    return Clamp(static_cast<double>(result));
}
