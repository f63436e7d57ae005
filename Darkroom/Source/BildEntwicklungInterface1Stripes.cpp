// Stripe processing: an image is cut into horizontal stripes that overlap by
// a border, every stripe is processed by its own interface set on a thread
// of its own, and the stripes' results are joined into one image. Even
// stripes write the work image, odd stripes an alternate image, so that the
// border rows a stripe writes never spoil its neighbour's result; the join
// copies the odd stripes' own rows back. The result equals that of
// processing the stripes one after another in stripe order.
#include "BildEntwicklungInterface1.h"

#include "CTimeTable.h"
#include "HalmoInterpolationsInterface.h"
#include "HalmoInterpolationsInterface1.h"
#include "PipelineStageValues.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kBytesPerPixel = 3;

using darkroom::SameSize;
using pipeline_stages::HasPixels;
using pipeline_stages::kBayerPhase;
using pipeline_stages::kCorrectionBlock;

// Gives an owned image the size of another (made anew only when it differs);
// false when it could not be made.
template <typename Image, typename Other>
bool SizeLike(Image& image, const Other& like)
{
    if (SameSize(&image, &like))
        return true;
    return image.Create(like.Rows, like.Columns) == 0;
}

// The demosaic border's top and bottom sides, in its border-mode bits.
constexpr int kTopBorderSide = 8;
constexpr int kBottomBorderSide = 16;

// Tells the library's own interfaces which border sides of each stripe's
// demosaic the join throws away (the inner ones, which lie in the overlap),
// for the time of one stripe run, so that they are not computed.
class DiscardedStripeSides
{
public:
    DiscardedStripeSides(const BildEntwicklungInterface1& pipeline, int count)
    {
        for (int k = 0; k < count; ++k) {
            auto* own = dynamic_cast<HalmoInterpolationsInterface1*>(pipeline.StripeInterpolation(k));
            if (!own)
                continue;
            own->DiscardedBorderSides = (k > 0 ? kTopBorderSide : 0) | (k + 1 < count ? kBottomBorderSide : 0);
            told_.push_back(own);
        }
    }
    ~DiscardedStripeSides()
    {
        for (HalmoInterpolationsInterface1* own : told_)
            own->DiscardedBorderSides = 0;
    }
    DiscardedStripeSides(const DiscardedStripeSides&) = delete;
    DiscardedStripeSides& operator=(const DiscardedStripeSides&) = delete;

private:
    std::vector<HalmoInterpolationsInterface1*> told_;
};

std::size_t Offset(int row, int columns)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
}

// The rows a join copies from the alternate image: rows kH .. (k + 1)H - 1
// of every odd stripe k below the last and, when the last stripe is odd, the
// last H rows; each range cut to the image.
template <typename Copy>
void ForEachJoinedRange(int rows, int height, int count, Copy copy)
{
    const auto cut = [&](int first) {
        first = std::max(first, 0);
        const int n = std::min(height, rows - first);
        if (n > 0)
            copy(first, n);
    };
    for (int k = 1; k < count - 1; k += 2)
        cut(k * height);
    if (count % 2 == 0)
        cut(rows - height);
}

// The rows of a join between two 8-bit images of one size.
void CopyJoinedRows(const C3I1Matrix& from, C3I1Matrix& to, int count)
{
    const std::size_t rowBytes = Offset(to.Columns, kBytesPerPixel);
    const int height = BildEntwicklungInterface1::StripeHeight(to.Rows, count);
    ForEachJoinedRange(to.Rows, height, count, [&](int first, int rows) {
        const std::size_t at = static_cast<std::size_t>(first) * rowBytes;
        std::copy_n(from.Pixels + at, static_cast<std::size_t>(rows) * rowBytes, to.Pixels + at);
    });
}

}  // namespace

int BildEntwicklungInterface1::StripeHeight(int rows, int count)
{
    return ((rows + count - 1) / count + 1) & ~1;
}

int BildEntwicklungInterface1::StripeBorder(int border)
{
    return (std::max(border, 0) + 1) & ~1;
}

bool BildEntwicklungInterface1::StripesFit(int rows, int count, int border)
{
    if (rows <= 0 || count < 1)
        return false;
    const int h = StripeHeight(rows, count);
    const int b = StripeBorder(border);
    return rows >= h + 2 * b && h >= 2 * b && static_cast<long long>(b) + static_cast<long long>(h) * (count - 1) < rows;
}

bool BildEntwicklungInterface1::IstParallelisierungBM_RGBMoeglich(int border)
{
    return WorkRgbImage && StripesFit(WorkRgbImage->Rows, StripeCountInUse, border);
}

bool BildEntwicklungInterface1::IstParallelisierungBM_RGBFastMoeglich(int border)
{
    return Output8 && StripesFit(Output8->Rows, StripeCountInUse, border);
}

bool BildEntwicklungInterface1::IstParallelisierungBM_RGBHFMoeglich(int border)
{
    return BayerImage && BayerImage->Rows % 2 == 0 && StripesFit(BayerImage->Rows, StripeCountInUse, border);
}

bool BildEntwicklungInterface1::IstParallelisierungRGB_RGBMoeglich(int border)
{
    return WorkRgbImage && StripesFit(WorkRgbImage->Rows, StripeCountInUse, border);
}

void BildEntwicklungInterface1::CutRows(int rows, int height, int border, int k, int& first, int& count) const
{
    if (k == 0) {
        first = 0;
        count = height + border;
    } else if (k == StripeCountInUse - 1) {
        first = rows - height - border;
        count = height + border;
    } else {
        first = k * height - border;
        count = height + 2 * border;
    }
}

void BildEntwicklungInterface1::PlaneStripe(C3I2Matrizen& image, int first, int rows, CI2Matrix& red,
                                            CI2Matrix& green, CI2Matrix& blue)
{
    const std::size_t at = Offset(first, image.Columns);
    red.Init(rows, image.Columns, image.Red + at);
    green.Init(rows, image.Columns, image.Green + at);
    blue.Init(rows, image.Columns, image.Blue + at);
}

bool BildEntwicklungInterface1::CutStripes(int rows, int height, int border, const StripePlacement& place)
{
    for (int k = 0; k < StripeCountInUse; ++k) {
        int first = 0;
        int count = 0;
        CutRows(rows, height, border, k, first, count);
        if (first < 0 || first + count > rows)
            return false;
        const auto s = static_cast<std::size_t>(k);
        StripeFirstRow[s] = first;
        StripeRows[s] = count;
        StripeTarget[s] = k % 2;
        if (!place(s, first, count))
            return false;
    }
    return true;
}

int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB(int border)
{
    // The stripes read the Bayer image and write rows of the same numbers in
    // the work image: both must have one size.
    if (!HasPixels(BayerImage) || !HasPixels(WorkRgbImage) || !SameSize(BayerImage, WorkRgbImage)
        || !SizeLike(AlternateRgbOutput, *WorkRgbImage))
        return -1;
    const int rows = BayerImage->Rows;
    const int columns = BayerImage->Columns;
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    const bool cut = CutStripes(rows, StripeHeight(rows, StripeCountInUse), StripeBorder(border),
                                [&](std::size_t s, int first, int count) {
                                    StripeBayer[s].Init(count, columns, BayerImage->Pixels + Offset(first, columns));
                                    PlaneStripe(s % 2 == 0 ? *WorkRgbImage : AlternateRgbOutput, first, count,
                                                StripeRed[s], StripeGreen[s], StripeBlue[s]);
                                    StripeRegion[s].Init2(0, 0, columns - 1, count - 1, phase);
                                    return true;
                                });
    return cut ? 0 : -1;
}

// The sampling forms: output stripes on the work image, each fed by the
// Bayer rows factor times its own. The last stripe too: an output whose row
// count was rounded down leaves the Bayer image's last rows unread, as the
// single pass does.
int BildEntwicklungInterface1::PrepareSampling(int border, int factor)
{
    if (!HasPixels(BayerImage) || !HasPixels(WorkRgbImage) || BayerImage->Rows < factor * WorkRgbImage->Rows
        || BayerImage->Columns < factor * WorkRgbImage->Columns || !SizeLike(AlternateRgbOutput, *WorkRgbImage))
        return -1;
    const int rows = WorkRgbImage->Rows;
    const int scaled = std::max(border, 0) / factor;
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    const bool cut = CutStripes(
        rows, StripeHeight(rows, StripeCountInUse), scaled + scaled % 2, [&](std::size_t s, int first, int count) {
            const int bayerRows = factor * count;
            const int bayerFirst = factor * first;
            StripeBayer[s].Init(bayerRows, BayerImage->Columns,
                                BayerImage->Pixels + Offset(bayerFirst, BayerImage->Columns));
            PlaneStripe(s % 2 == 0 ? *WorkRgbImage : AlternateRgbOutput, first, count, StripeRed[s], StripeGreen[s],
                        StripeBlue[s]);
            StripeRegion[s].Init2(0, 0, WorkRgbImage->Columns - 1, count - 1, phase);
            return true;
        });
    return cut ? 0 : -1;
}

int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_2(int border)
{
    return PrepareSampling(border, 2);
}

int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_4(int border)
{
    return PrepareSampling(border, 4);
}

bool BildEntwicklungInterface1::ScratchStripes(int rows, int columns)
{
    CI2Matrix like;
    like.Init(rows, columns, nullptr);
    if (!SizeLike(ScratchMosaic, like) || !SizeLike(ScratchMosaic2, like) || !SizeLike(ScratchRgb, like))
        return false;
    // Each stripe's half-size work planes follow the previous stripe's in
    // the scratch planes, so no two stripes share a sample.
    const std::size_t capacity = Offset(ScratchRgb.Rows, ScratchRgb.Columns);
    std::size_t at = 0;
    for (int k = 0; k < StripeCountInUse; ++k) {
        const auto s = static_cast<std::size_t>(k);
        CI2Matrix& mosaic = k % 2 == 0 ? ScratchMosaic : ScratchMosaic2;
        StripeScratchMosaic[s].Init(StripeRows[s], columns, mosaic.Pixels + Offset(StripeFirstRow[s], columns));
        const int halfRows = StripeRows[s] / 2;
        const int halfColumns = columns / 2;
        const std::size_t size = Offset(halfRows, halfColumns);
        if (at + size > capacity)
            return false;
        StripeScratchRgb[s].Init(halfRows, halfColumns, ScratchRgb.Red + at, ScratchRgb.Green + at,
                                 ScratchRgb.Blue + at);
        at += size;
    }
    return true;
}

int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_Fast(int border)
{
    if (InitParallelisierungsStrukturenBM_RGB(border) != 0)
        return -1;
    for (int k = 0; k < StripeCountInUse; ++k) {
        const auto s = static_cast<std::size_t>(k);
        C3I2Matrizen& image = k % 2 == 0 ? *WorkRgbImage : AlternateRgbOutput;
        const std::size_t at = Offset(StripeFirstRow[s], image.Columns);
        StripePlanes[s].Init(StripeRows[s], image.Columns, image.Red + at, image.Green + at, image.Blue + at);
    }
    return ScratchStripes(BayerImage->Rows, BayerImage->Columns) ? 0 : -1;
}

int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_Fast2(int border)
{
    if (!HasPixels(InputImage) || !HasPixels(Output8) || !SameSize(InputImage, Output8)
        || !SizeLike(AlternateOutput8, *Output8))
        return -1;
    const int rows = InputImage->Rows;
    const int columns = InputImage->Columns;
    const bool cut = CutStripes(rows, StripeHeight(rows, StripeCountInUse), StripeBorder(border),
                                [&](std::size_t s, int first, int count) {
                                    StripeBayer[s].Init(count, columns, InputImage->Pixels + Offset(first, columns));
                                    C3I1Matrix& image = s % 2 == 0 ? *Output8 : AlternateOutput8;
                                    StripeOutput8[s].Init(count, columns,
                                                          image.Pixels + Offset(first, columns) * kBytesPerPixel);
                                    return true;
                                });
    return cut && ScratchStripes(rows, columns) ? 0 : -1;
}

int BildEntwicklungInterface1::InitParallelisierungsStrukturenBM_RGB_HF(int id, int border)
{
    if (!HasPixels(BayerImage) || !HasPixels(WorkRgbImage) || !SizeLike(AlternateRgbOutput, *WorkRgbImage))
        return -1;
    int z = 1;
    GetHighframeProcessingZSkalierung(id, z);
    const int rows = BayerImage->Rows;
    const int columns = BayerImage->Columns;
    const int outRows = WorkRgbImage->Rows;
    const int h = StripeHeight(rows, StripeCountInUse);
    const int b = StripeBorder(border);
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    const bool cut = CutStripes(rows, h, b, [&](std::size_t s, int first, int count) {
        int outFirst = 0;
        int outCount = 0;
        CutRows(outRows, h * z, b * z, static_cast<int>(s), outFirst, outCount);
        if (outFirst < 0 || outFirst + outCount > outRows)
            return false;
        StripeBayer[s].Init(count, columns, BayerImage->Pixels + Offset(first, columns));
        PlaneStripe(s % 2 == 0 ? *WorkRgbImage : AlternateRgbOutput, outFirst, outCount, StripeRed[s],
                    StripeGreen[s], StripeBlue[s]);
        CBildDimension in;
        CBildDimension out;
        in.Init(&StripeBayer[s]);
        out.Init(&StripeRed[s]);
        GetHighframeProcessingBrc(id, phase, &StripeRegion[s], &in, &out);
        // The rows the stripe writes are output rows.
        StripeFirstRow[s] = outFirst;
        StripeRows[s] = outCount;
        return true;
    });
    stripeJoinHeight_ = h * z;
    return cut ? 0 : -1;
}

int BildEntwicklungInterface1::InitParallelisierungsStrukturenRGB_RGB(int border)
{
    if (!HasPixels(RgbImage) || !HasPixels(WorkRgbImage) || !SameSize(RgbImage, WorkRgbImage)
        || !SizeLike(AlternateRgbOutput, *WorkRgbImage) || !SizeLike(AlternateRgbInput, *RgbImage))
        return -1;
    const int rows = RgbImage->Rows;
    const int columns = RgbImage->Columns;
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    const auto place = [&](std::size_t s, int first, int count) {
        // Odd stripes read a private copy of their rows: the even stripes
        // may write the same rows of the work image, which can be the input.
        C3I2Matrizen* input = RgbImage;
        if (s % 2 == 1) {
            const std::size_t at = Offset(first, columns);
            const std::size_t n = Offset(count, columns);
            std::copy_n(RgbImage->Red + at, n, AlternateRgbInput.Red + at);
            std::copy_n(RgbImage->Green + at, n, AlternateRgbInput.Green + at);
            std::copy_n(RgbImage->Blue + at, n, AlternateRgbInput.Blue + at);
            input = &AlternateRgbInput;
        }
        PlaneStripe(*input, first, count, StripeInRed[s], StripeInGreen[s], StripeInBlue[s]);
        PlaneStripe(s % 2 == 0 ? *WorkRgbImage : AlternateRgbOutput, first, count, StripeRed[s], StripeGreen[s],
                    StripeBlue[s]);
        StripeRegion[s].Init2(0, 0, columns - 1, count - 1, phase);
        return true;
    };
    return CutStripes(rows, StripeHeight(rows, StripeCountInUse), StripeBorder(border), place) ? 0 : -1;
}

int BildEntwicklungInterface1::InitParallelisierungsStrukturenRGB(int border)
{
    if (!HasPixels(RgbImage))
        return -1;
    const int rows = RgbImage->Rows;
    const int columns = RgbImage->Columns;
    const int h = StripeHeight(rows, StripeCountInUse);
    const int b = StripeBorder(border);
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    for (int k = 0; k < StripeCountInUse; ++k) {
        int first = 0;
        int count = 0;
        CutRows(rows, h, b, k, first, count);
        // In place: the last stripe ends at the last row and starts where
        // the stripe before it ends.
        if (k > 0 && k == StripeCountInUse - 1) {
            first = k * h - b;
            count = rows - first;
        }
        if (first < 0 || count <= 0 || first + count > rows)
            return -1;
        const auto s = static_cast<std::size_t>(k);
        PlaneStripe(*RgbImage, first, count, StripeRed[s], StripeGreen[s], StripeBlue[s]);
        StripePlanes[s].Init(count, columns, StripeRed[s].Pixels, StripeGreen[s].Pixels, StripeBlue[s].Pixels);
        StripeRegion[s].Init2(0, 0, columns - 1, count - 1, phase);
        StripeFirstRow[s] = first;
        StripeRows[s] = count;
        StripeTarget[s] = 0;
    }
    return 0;
}

int BildEntwicklungInterface1::JoinPlanes(int height)
{
    if (!HasPixels(WorkRgbImage) || !SameSize(&AlternateRgbOutput, WorkRgbImage) || height <= 0)
        return -1;
    const int columns = WorkRgbImage->Columns;
    ForEachJoinedRange(WorkRgbImage->Rows, height, StripeCountInUse, [&](int first, int count) {
        const std::size_t at = Offset(first, columns);
        const std::size_t n = Offset(count, columns);
        std::copy_n(AlternateRgbOutput.Red + at, n, WorkRgbImage->Red + at);
        std::copy_n(AlternateRgbOutput.Green + at, n, WorkRgbImage->Green + at);
        std::copy_n(AlternateRgbOutput.Blue + at, n, WorkRgbImage->Blue + at);
    });
    return 0;
}

int BildEntwicklungInterface1::CopyParallelisierungsBildRGB()
{
    if (!WorkRgbImage)
        return -1;
    return JoinPlanes(StripeHeight(WorkRgbImage->Rows, StripeCountInUse));
}

int BildEntwicklungInterface1::CopyParallelisierungsBildRGBHF()
{
    return JoinPlanes(stripeJoinHeight_);
}

int BildEntwicklungInterface1::CopyParallelisierungsBildRGBFast()
{
    if (!HasPixels(Output8) || !SameSize(&AlternateOutput8, Output8))
        return -1;
    CopyJoinedRows(AlternateOutput8, *Output8, StripeCountInUse);
    return 0;
}

int BildEntwicklungInterface1::RunStripes(const std::function<int(int)>& op)
{
    const int count = std::clamp(StripeCountInUse, 1, kMaxStripes);
    // A lane is a set of stripes that write common rows of one image; it is
    // named after its first stripe and runs its stripes in order.
    std::array<int, kMaxStripes> lane{};
    for (int k = 0; k < count; ++k) {
        const auto s = static_cast<std::size_t>(k);
        lane[s] = k;
        for (int j = 0; j < k; ++j) {
            const auto t = static_cast<std::size_t>(j);
            const bool shared = StripeTarget[t] == StripeTarget[s] && StripeFirstRow[t] < StripeFirstRow[s] + StripeRows[s]
                                && StripeFirstRow[s] < StripeFirstRow[t] + StripeRows[t];
            if (!shared)
                continue;
            const int from = std::max(lane[t], lane[s]);
            const int to = std::min(lane[t], lane[s]);
            for (int i = 0; i <= k; ++i)
                if (lane[static_cast<std::size_t>(i)] == from)
                    lane[static_cast<std::size_t>(i)] = to;
        }
    }
    std::array<int, kMaxStripes> results{};
    const auto runLane = [&](int which) noexcept {
        for (int k = 0; k < count; ++k) {
            if (lane[static_cast<std::size_t>(k)] != which)
                continue;
            try {
                results[static_cast<std::size_t>(k)] = op(k);
            } catch (...) {
                results[static_cast<std::size_t>(k)] = -1;
            }
        }
    };
    std::vector<std::thread> threads;
    std::vector<int> here;
    threads.reserve(static_cast<std::size_t>(count));
    here.reserve(static_cast<std::size_t>(count));
    for (int which = 1; which < count; ++which) {
        if (lane[static_cast<std::size_t>(which)] != which)
            continue;
        try {
            threads.emplace_back(runLane, which);
        } catch (const std::system_error&) {
            // No thread to be had: the lane runs on this one.
            here.push_back(which);
        }
    }
    runLane(0);
    for (int which : here)
        runLane(which);
    for (std::thread& thread : threads)
        thread.join();
    int failed = 0;
    for (int k = 0; k < count; ++k)
        if (results[static_cast<std::size_t>(k)] != 0)
            failed += 4;
    return failed;
}

void BildEntwicklungInterface1::AppendStripeInterpolationTables(int number)
{
    for (int k = 0; k < StripeCountInUse; ++k)
        AppendInterpolationTables(StripeInterpolation(k), number);
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Interpolation_OpenMP(int algorithm)
{
    HalmoInterpolationsInterface* own = StripeInterpolation(0);
    const int border = own->GetMaxBMIRand(algorithm);
    // Images the single pass would copy instead of interpolating are left to
    // it, and no stripe is cut smaller than the single pass interpolates.
    const int needed = 2 * border + 2;
    const bool largeEnough = BayerImage && needed < BayerImage->Columns - 1 && needed < BayerImage->Rows - 1;
    const auto fits = [&] {
        return IstParallelisierungBM_RGBMoeglich(border)
               && needed < StripeHeight(BayerImage->Rows, StripeCountInUse) + StripeBorder(border) - 1;
    };
    if (!largeEnough || ChooseStripeCount(fits) < 2 || InitParallelisierungsStrukturenBM_RGB(border) != 0) {
        StripeCountInUse = 1;
        return ProcessingBM_RGB_I2_Interpolation(algorithm);
    }
    const DiscardedStripeSides inner(*this, StripeCountInUse);
    const int result = RunStripes([&](int k) {
        const auto s = static_cast<std::size_t>(k);
        return StripeInterpolation(k)->BayermaskenInterpolation(algorithm, &StripeRegion[s], &StripeBayer[s],
                                                                &StripeRed[s], &StripeGreen[s], &StripeBlue[s]);
    });
    AppendStripeInterpolationTables(algorithm);
    CopyParallelisierungsBildRGB();
    std::swap(RgbImage, WorkRgbImage);
    return result;
}

// Writes the fast demosaic's block into every stripe's interface, each with
// pointers to its own scratch views.
void BildEntwicklungInterface1::HandFastDemosaicBlockToStripes()
{
    FastDemosaicBlock block;
    PrepareFastDemosaicBlock(block);
    for (int k = 0; k < StripeCountInUse; ++k) {
        const auto s = static_cast<std::size_t>(k);
        void* pointers[kFastDemosaicPointers] = {&StripeScratchMosaic[s], &StripeScratchRgb[s], block.Pointers[2],
                                                 nullptr};
        HalmoInterpolationsInterface* interpolation = StripeInterpolation(k);
        interpolation->SetParameter(kFastDemosaicBlock, block.Ints.data(), block.Doubles.data());
        interpolation->SetParameter(kFastDemosaicBlock, pointers);
    }
}

// The stripe forms of the fast demosaic, into 16-bit planes or 8-bit RGB.
int BildEntwicklungInterface1::RunFastStripes(int algorithm, bool eightBit)
{
    const int number = kFastDemosaicBlock + 1 + algorithm;
    const int border = StripeInterpolation(0)->GetMaxBMIPlusRand(number);
    const bool cut = eightBit ? ChooseStripeCount([&] { return IstParallelisierungBM_RGBFastMoeglich(border); }) > 1
                                    && InitParallelisierungsStrukturenBM_RGB_Fast2(border) == 0
                              : ChooseStripeCount([&] { return IstParallelisierungBM_RGBMoeglich(border); }) > 1
                                    && InitParallelisierungsStrukturenBM_RGB_Fast(border) == 0;
    if (!cut) {
        StripeCountInUse = 1;
        return eightBit ? ProcessingBM_RGB_I2_InterpolationFast2(algorithm)
                        : ProcessingBM_RGB_I2_InterpolationFast(algorithm);
    }
    HandFastDemosaicBlockToStripes();
    // Some 8-bit chains leave their last rows and column unwritten, where the
    // single pass keeps the caller's pixels: the rows the join brings back
    // start as the caller's.
    if (eightBit)
        CopyJoinedRows(*Output8, AlternateOutput8, StripeCountInUse);
    const int result = RunStripes([&](int k) {
        const auto s = static_cast<std::size_t>(k);
        HalmoInterpolationsInterface* interpolation = StripeInterpolation(k);
        return eightBit ? interpolation->BayermaskenInterpolationPlus(number, &StripeBayer[s], &StripeOutput8[s])
                        : interpolation->BayermaskenInterpolationPlus(number, &StripeBayer[s], &StripePlanes[s]);
    });
    AppendStripeInterpolationTables(number);
    if (eightBit)
        CopyParallelisierungsBildRGBFast();
    else
        CopyParallelisierungsBildRGB();
    RecordFastDemosaic(eightBit);
    return result;
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_InterpolationFast_OpenMP(int algorithm)
{
    return RunFastStripes(algorithm, false);
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_InterpolationFast2_OpenMP(int algorithm)
{
    return RunFastStripes(algorithm, true);
}
