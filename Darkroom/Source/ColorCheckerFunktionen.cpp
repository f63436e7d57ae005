#include "ColorCheckerFunktionen.h"

#include "BildHistogramm1.h"
#include "ImageChecks.h"

#include <algorithm>
#include <vector>

namespace {

// 14-bit data: bin k counts the value k - 1; values above 16383 fall into the
// bin left out of the statistics.
constexpr int kMin = 0;
constexpr int kMax = 16383;
constexpr int kWidth = 1;
constexpr int kBins = 16386;

struct Window
{
    int rowStart;
    int rowEnd;
    int colStart;
    int colEnd;
};

// Working storage of one search: bin values and three channels.
struct Histograms
{
    std::vector<int> values = std::vector<int>(kBins);
    std::vector<int> channel[3] = {std::vector<int>(kBins), std::vector<int>(kBins), std::vector<int>(kBins)};
};

// Appends the statistics of the counted bins; true when every channel
// counted at least one pixel.
bool Append(Histograms& h, const int used[3], FarbTripelVektor* means, FarbTripelVektor* deviations)
{
    double mean[3] = {0, 0, 0}, deviation[3] = {0, 0, 0};
    bool counted = true;
    for (int c = 0; c < 3; ++c) {
        if (used[c] == 0) {
            counted = false;
            continue;
        }
        HistogrammAuswertung2(used[c], h.values.data(), h.channel[c].data(), mean[c], deviation[c]);
        long long n = 0;
        for (int k = 0; k < used[c]; ++k)
            n += h.channel[c][k];
        counted = counted && n > 0;
    }
    means->AddFarbTripel(mean[0], mean[1], mean[2]);
    deviations->AddFarbTripel(deviation[0], deviation[1], deviation[2]);
    return counted;
}

void MeasureMosaic(Histograms& h, CI2Matrix* mosaic, const Window& w, int phase, FarbTripelVektor* means,
                   FarbTripelVektor* deviations, std::vector<int>& empty)
{
    const int b = Bild2ByteBayerHistogramm2(mosaic, w.rowStart, w.rowEnd, w.colStart, w.colEnd, kBins,
                                            h.values.data(), h.channel[0].data(), h.channel[1].data(),
                                            h.channel[2].data(), kMin, kMax, kWidth, phase);
    const int used[3] = {b, b, b};
    empty.push_back(Append(h, used, means, deviations) ? 0 : 1);
}

void MeasurePlanes(Histograms& h, CI2Matrix* const planes[3], const Window& w, FarbTripelVektor* means,
                   FarbTripelVektor* deviations, std::vector<int>& empty)
{
    int used[3];
    for (int c = 0; c < 3; ++c)
        used[c] = Bild2ByteHistogramm2(planes[c], w.rowStart, w.rowEnd, w.colStart, w.colEnd, kBins,
                                       h.values.data(), h.channel[c].data(), kMin, kMax, kWidth);
    empty.push_back(Append(h, used, means, deviations) ? 0 : 1);
}

bool Reset(FarbTripelVektor* means, FarbTripelVektor* deviations)
{
    if (!means || !deviations)
        return false;
    means->Count = 0;
    deviations->Count = 0;
    return true;
}

void Report(const std::vector<int>& flags, IVektor* empty)
{
    if (!empty)
        return;
    empty->Create(static_cast<int>(flags.size()));
    std::copy(flags.begin(), flags.end(), empty->Elements);
}

// The windows of the corner grid, line by line.
template <typename Measure>
void WalkCornerGrid(const ColorTableSearch_Prm& p, Measure measure)
{
    if (p.lineCount < 2 || p.patchesPerLine < 2)
        return;
    const double lines = p.lineCount - 1;
    const double patches = p.patchesPerLine - 1;
    for (int i = 0; i < p.lineCount; ++i) {
        const double startRow = p.firstLineStartRow + i * (p.lastLineStartRow - p.firstLineStartRow) / lines;
        const double startColumn =
            p.firstLineStartColumn + i * (p.lastLineStartColumn - p.firstLineStartColumn) / lines;
        const double endRow = p.firstLineEndRow + i * (p.lastLineEndRow - p.firstLineEndRow) / lines;
        const double endColumn = p.firstLineEndColumn + i * (p.lastLineEndColumn - p.firstLineEndColumn) / lines;
        for (int j = 0; j < p.patchesPerLine; ++j) {
            const double row = startRow + j * (endRow - startRow) / patches;
            const double column = startColumn + j * (endColumn - startColumn) / patches;
            measure(Window{darkroom::TruncateToInt(row - p.halfHeight), darkroom::TruncateToInt(row + p.halfHeight),
                           darkroom::TruncateToInt(column - p.halfWidth),
                           darkroom::TruncateToInt(column + p.halfWidth)});
        }
    }
}

}  // namespace

ColorCheckerTafelsuche_Prm::ColorCheckerTafelsuche_Prm()
    : firstRowTop(0), firstRowBottom(0), secondRowTop(0), rowCount(0), firstColumnLeft(0), firstColumnRight(0),
      secondColumnLeft(0), columnCount(0), bayerPhase(0)
{
}

ColorCheckerTafelsuche_Prm::~ColorCheckerTafelsuche_Prm() = default;

ColorTableSearch_Prm::ColorTableSearch_Prm()
    : firstLineStartRow(0), firstLineStartColumn(0), lastLineStartRow(0), lastLineStartColumn(0),
      firstLineEndRow(0), firstLineEndColumn(0), lastLineEndRow(0), lastLineEndColumn(0), lineCount(0),
      patchesPerLine(0), halfHeight(0), halfWidth(0), bayerPhase(0)
{
}

ColorTableSearch_Prm::~ColorTableSearch_Prm() = default;

int ColorCheckerTafelsuche(ColorCheckerTafelsuche_Prm* p, CI2Matrix* mosaic, FarbTripelVektor* means,
                           FarbTripelVektor* deviations)
{
    return ColorCheckerTafelsuche(p, mosaic, means, deviations, nullptr);
}

int ColorCheckerTafelsuche(ColorCheckerTafelsuche_Prm* p, CI2Matrix* mosaic, FarbTripelVektor* means,
                           FarbTripelVektor* deviations, IVektor* empty)
{
    if (!Reset(means, deviations) || !p)
        return 1;
    const long long height = static_cast<long long>(p->firstRowBottom) - p->firstRowTop;
    const long long width = static_cast<long long>(p->firstColumnRight) - p->firstColumnLeft;
    const long long rowPitch = static_cast<long long>(p->secondRowTop) - p->firstRowTop;
    const long long columnPitch = static_cast<long long>(p->secondColumnLeft) - p->firstColumnLeft;
    Histograms h;
    std::vector<int> flags;
    // Window corners beyond the int range cannot lie inside an image.
    auto toInt = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, -1, 2147483647LL));
    };
    for (int i = 0; i < p->columnCount; ++i)
        for (int j = 0; j < p->rowCount; ++j) {
            const long long top = p->firstRowTop + j * rowPitch;
            const long long left = p->firstColumnLeft + i * columnPitch;
            const Window w{toInt(top + height / 3), toInt(top + 2 * height / 3), toInt(left + width / 3),
                           toInt(left + 2 * width / 3)};
            MeasureMosaic(h, mosaic, w, p->bayerPhase, means, deviations, flags);
        }
    Report(flags, empty);
    return 1;
}

int ColorCheckerTafelsuchePrmOrdnung(ColorCheckerTafelsuche_Prm* p)
{
    if (!p)
        return 1;
    auto order = [](int& a, int& b, int& c) {
        int v[3] = {a, b, c};
        std::sort(v, v + 3);
        a = v[0];
        b = v[1];
        c = v[2];
    };
    order(p->firstColumnLeft, p->firstColumnRight, p->secondColumnLeft);
    order(p->firstRowTop, p->firstRowBottom, p->secondRowTop);
    return 1;
}

int ColorTableSearch(ColorTableSearch_Prm* p, CI2Matrix* mosaic, FarbTripelVektor* means,
                     FarbTripelVektor* deviations)
{
    return ColorTableSearch(p, mosaic, means, deviations, nullptr);
}

int ColorTableSearch(ColorTableSearch_Prm* p, CI2Matrix* mosaic, FarbTripelVektor* means,
                     FarbTripelVektor* deviations, IVektor* empty)
{
    if (!Reset(means, deviations) || !p)
        return 1;
    Histograms h;
    std::vector<int> flags;
    WalkCornerGrid(*p, [&](const Window& w) { MeasureMosaic(h, mosaic, w, p->bayerPhase, means, deviations, flags); });
    Report(flags, empty);
    return 1;
}

int ColorTableSearch(ColorTableSearch_Prm* p, CI2Matrix* plane1, CI2Matrix* plane2, CI2Matrix* plane3,
                     FarbTripelVektor* means, FarbTripelVektor* deviations)
{
    return ColorTableSearch(p, plane1, plane2, plane3, means, deviations, nullptr);
}

int ColorTableSearch(ColorTableSearch_Prm* p, CI2Matrix* plane1, CI2Matrix* plane2, CI2Matrix* plane3,
                     FarbTripelVektor* means, FarbTripelVektor* deviations, IVektor* empty)
{
    if (!Reset(means, deviations) || !p)
        return 1;
    Histograms h;
    std::vector<int> flags;
    CI2Matrix* const planes[3] = {plane1, plane2, plane3};
    WalkCornerGrid(*p, [&](const Window& w) { MeasurePlanes(h, planes, w, means, deviations, flags); });
    Report(flags, empty);
    return 1;
}
