#include "BMFarbinterpolationD018.h"

#include "ImageChecks.h"

#include <cstring>

int BMFarbinterpolationD018::PassesOfCall()
{
    const int n = LimitedSmoothing();
    return LimitedRefinement() + 9 + (n > 0 ? 1 : 0);
}

void BMFarbinterpolationD018::RunHuePasses()
{
    const int s = OutColumns;
    const auto atGreens = [this] {
        RunPass(&BMFarbinterpolationD001::InitPointerBereich7, "FarbtonInterpolation...",
                [this] { HuesAtGreenSites(); });
    };
    atGreens();
    // Back at the red site right of the cell and at its blue site, from the
    // hues of the green sites around them.
    RunPass(&BMFarbinterpolationD001::InitPointerBereich7, "FarbtonInterpolation...", [this, s] {
        FarbtonInterpolationFloat(W[kRed] + 2, W[kBlue] + 2, W[kGreen] + 2);
        FarbtonInterpolationFloat(W[kRed] + s + 1, W[kBlue] + s + 1, W[kGreen] + s + 1);
    });
    if (HueSmoothing > 0)
        atGreens();
}

int BMFarbinterpolationD018::GetMaxSendCountGruen(CBereich_Offset* region, CI2Matrix* image)
{
    PassCount = LimitedRefinement() + (HueSmoothing > 0 ? 4 : 3);
    return BMFarbinterpolationD000::GetMaxSendCount(region, image);
}

int BMFarbinterpolationD018::InterpolateGruen(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* green)
{
    if (!darkroom::IsPlane(green))
        return 7;
    CI2Matrix red;
    CI2Matrix blue;
    darkroom::ClearOnExit<CI2Matrix> freeRed(red);
    darkroom::ClearOnExit<CI2Matrix> freeBlue(blue);
    const int rows = green->Rows > 0 ? green->Rows : 1;
    const int columns = green->Columns > 0 ? green->Columns : 1;
    if (red.Create(rows, columns) != 0 || blue.Create(rows, columns) != 0)
        throw 2;
    // Edges of a pass read samples no pass wrote: zeros keep the result a
    // function of the mosaic alone.
    std::memset(red.Pixels, 0, static_cast<std::size_t>(rows) * columns * sizeof(unsigned short));
    std::memset(blue.Pixels, 0, static_cast<std::size_t>(rows) * columns * sizeof(unsigned short));
    red.Rows = blue.Rows = green->Rows;
    red.Columns = blue.Columns = green->Columns;
    return RunCall(region, raw, &red, green, &blue, [this] {
        RunGreenPasses("GruenAufBlauInterpolation...", "GruenWichtungAufRot...");
        RunGreenRefinement();
    });
}
