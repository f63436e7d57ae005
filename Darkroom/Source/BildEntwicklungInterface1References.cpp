// The pipeline's black and white references and its look-up tables. The
// client sets a short-exposure and a long-exposure black reference and a
// white reference, each a view of its own memory recorded with the image
// parameters in force at that moment. Before a shading function runs, the
// pipeline derives from them the black reference and the white shading
// image that fit the image being developed: its sensor window, readout mode,
// integration time and grey range. The tables are the tone curve, the gamma
// (or sRGB) curve and their combination.
#include "BildEntwicklungInterface1.h"

#include "BildAlgorithmenInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "ImageChecks.h"
#include "PipelineStageValues.h"

#include <algorithm>
#include <cstdint>

namespace {

using pipeline_stages::HasPixels;

constexpr int kImageParameters = 6000;
constexpr int kCorrectionParameters = 4000;
constexpr int kBinningBlock = 5001;
// The leading ints and doubles of the image parameters that describe a
// derived reference.
constexpr int kRecordedValues = 8;
// Entries of a table indexed by a 16-bit value.
constexpr int kMaxTableMaximum = 65535;

enum ImageInt { kBlackOffset = 0, kMaxGreyValue = 2, kIntegrationTime = 4, kFirstRow = 6, kFirstColumn = 7 };

bool IsHighframeMode(int id)
{
    return id == 20 || id == 21 || id == 23 || id == 24 || id == 25 || id == 26;
}

// The smallest k >= 0 with (low + 1) 2^k >= high + 1, for 0 <= low < high.
int ShiftBetween(int low, int high)
{
    int k = 0;
    while ((static_cast<std::int64_t>(low) + 1) << k < static_cast<std::int64_t>(high) + 1)
        ++k;
    return k;
}

}  // namespace

void BildEntwicklungInterface1::ResetReferences()
{
    for (CI2Matrix* view : {&blackShort_, &blackLong_, &white_})
        view->Init(0, 0, nullptr);
    for (CI2Matrix* owned : {&blackAkt_, &whiteAkt_}) {
        owned->Clear();
        owned->Init(0, 0, nullptr);
    }
    for (ImageParameters* p : {&blackShortPrm_, &blackLongPrm_, &whitePrm_, &blackAktPrm_, &whiteAktPrm_})
        *p = ImageParameters{};
    blackFunction_ = -1;
    whiteFunction_ = -1;
    blackValid_ = false;
    whiteValid_ = false;
    curveLut_.clear();
    gammaLut_.clear();
    combinedLut_.clear();
    lutMax_ = 0;
    lutKind_ = -1;
    lutInverse_ = -1;
    lutGamma_ = 0.0;
    curveRenewed_ = false;
}

// Copies the present image parameters: all 20 ints and doubles, or the
// leading ones that describe a derived reference.
void BildEntwicklungInterface1::RecordImageParameters(ImageParameters& target, bool all)
{
    const Block* block = BlockOf(kImageParameters);
    const int count = all ? static_cast<int>(target.Ints.size()) : kRecordedValues;
    std::copy_n(block->Ints.begin(), count, target.Ints.begin());
    std::copy_n(block->Doubles.begin(), count, target.Doubles.begin());
}

// Puts the parameters recorded with a reference back in force and hands out
// a view of the reference.
int BildEntwicklungInterface1::RestoreImageParameters(const ImageParameters& source, CI2Matrix* reference,
                                                      CI2Matrix* out)
{
    if (!out)
        return -1;
    Block* block = BlockOf(kImageParameters);
    std::copy(source.Ints.begin(), source.Ints.end(), block->Ints.begin());
    std::copy(source.Doubles.begin(), source.Doubles.end(), block->Doubles.begin());
    out->Init(reference->Rows, reference->Columns, reference->Pixels);
    return 0;
}

// Takes a client's reference over as a view, with the present image
// parameters; false for a missing image.
bool BildEntwicklungInterface1::KeepReference(CI2Matrix* image, CI2Matrix& view, ImageParameters& recorded)
{
    if (!image)
        return false;
    RecordImageParameters(recorded, true);
    view.Init(image->Rows, image->Columns, image->Pixels);
    return true;
}

int BildEntwicklungInterface1::SetSchwarzRefShort(CI2Matrix* image)
{
    if (!KeepReference(image, blackShort_, blackShortPrm_))
        return -1;
    blackFunction_ = -2;
    blackValid_ = false;
    return InitSchwarzRefBildPrm();
}

int BildEntwicklungInterface1::SetSchwarzRefLong(CI2Matrix* image)
{
    if (!KeepReference(image, blackLong_, blackLongPrm_))
        return -1;
    blackFunction_ = -2;
    blackValid_ = false;
    return 0;
}

int BildEntwicklungInterface1::SetWeissRef(CI2Matrix* image)
{
    if (!KeepReference(image, white_, whitePrm_))
        return -1;
    whiteFunction_ = -2;
    whiteValid_ = false;
    return InitWeissRefBildPrm();
}

int BildEntwicklungInterface1::InitSchwarzRefBildPrm()
{
    std::fill_n(blackAktPrm_.Ints.begin(), kRecordedValues, 0);
    std::fill_n(blackAktPrm_.Doubles.begin(), kRecordedValues, 0.0);
    return 0;
}

int BildEntwicklungInterface1::InitWeissRefBildPrm()
{
    std::fill_n(whiteAktPrm_.Ints.begin(), kRecordedValues, 0);
    std::fill_n(whiteAktPrm_.Doubles.begin(), kRecordedValues, 0.0);
    return 0;
}

int BildEntwicklungInterface1::GetSchwarzRefShort(CI2Matrix* image)
{
    return RestoreImageParameters(blackShortPrm_, &blackShort_, image);
}

int BildEntwicklungInterface1::GetSchwarzRefLong(CI2Matrix* image)
{
    return RestoreImageParameters(blackLongPrm_, &blackLong_, image);
}

int BildEntwicklungInterface1::GetWeissRef(CI2Matrix* image)
{
    return RestoreImageParameters(whitePrm_, &white_, image);
}

int BildEntwicklungInterface1::GetSchwarzRefAkt(CI2Matrix* image)
{
    return RestoreImageParameters(blackAktPrm_, &blackAkt_, image);
}

int BildEntwicklungInterface1::GetWeissRefAkt(CI2Matrix* image)
{
    return RestoreImageParameters(whiteAktPrm_, &whiteAkt_, image);
}

// Whether an image recorded with these parameters covers the present window:
// the same first sensor row and column and the size of the Bayer image.
bool BildEntwicklungInterface1::FitsWindow(const ImageParameters& recorded, const CI2Matrix& image)
{
    const std::vector<int>& present = BlockOf(kImageParameters)->Ints;
    return recorded.Ints[kFirstRow] == present[kFirstRow] && recorded.Ints[kFirstColumn] == present[kFirstColumn]
           && image.Rows == BayerDimension.Rows && image.Columns == BayerDimension.Columns;
}

int BildEntwicklungInterface1::CheckSchwarzRefBildPrm(bool& windowChanged, bool& timeChanged)
{
    windowChanged = !FitsWindow(blackAktPrm_, blackAkt_);
    timeChanged = blackAktPrm_.Ints[kIntegrationTime] != BlockOf(kImageParameters)->Ints[kIntegrationTime];
    return 0;
}

int BildEntwicklungInterface1::CheckSchwarzRefBildPrm2(bool& changed)
{
    changed = !FitsWindow(blackShortPrm_, blackShort_);
    return 0;
}

int BildEntwicklungInterface1::CheckWeissRefBildPrm(bool& changed)
{
    changed = !FitsWindow(whiteAktPrm_, whiteAkt_);
    return 0;
}

int BildEntwicklungInterface1::CheckWeissRefBildPrm2(bool& changed)
{
    changed = !FitsWindow(whitePrm_, white_);
    return 0;
}

int BildEntwicklungInterface1::FirstBayerToRgbFunction()
{
    int id = -1;
    GetFktNummer(id, 0, BlockOf(3000)->Ints.data());
    return id;
}

// Creates window with the Bayer image's size and copies into it the part of
// reference at the present first sensor row and column. A window that does
// not lie inside the reference is refused (false, window not created): its
// cut would leave pixels unset.
bool BildEntwicklungInterface1::CutWindow(CI2Matrix& reference, CI2Matrix& window)
{
    const std::vector<int>& present = BlockOf(kImageParameters)->Ints;
    const std::int64_t row = present[kFirstRow];
    const std::int64_t column = present[kFirstColumn];
    if (!HasPixels(&reference) || BayerDimension.Rows <= 0 || BayerDimension.Columns <= 0 || row < 0 || column < 0
        || row + BayerDimension.Rows > reference.Rows || column + BayerDimension.Columns > reference.Columns)
        return false;
    if (window.Create(BayerDimension.Rows, BayerDimension.Columns) != 0)
        return false;
    CPunkt origin;
    origin.Row = static_cast<int>(row);
    origin.Column = static_cast<int>(column);
    StripeAlgorithmen(0)->BildCopy(&origin, &reference, &window, 0);
    return true;
}

int BildEntwicklungInterface1::UpdateSchwarzRef()
{
    if (!HasPixels(&blackShort_) || !HasPixels(&blackLong_)) {
        blackValid_ = false;
        return 0;
    }
    const int f = FirstBayerToRgbFunction();
    bool windowChanged = true;
    bool timeChanged = true;
    CheckSchwarzRefBildPrm(windowChanged, timeChanged);
    if (blackValid_ && !windowChanged && !timeChanged && f == blackFunction_)
        return 0;
    blackValid_ = false;
    CI2Matrix shortPart;
    CI2Matrix longPart;
    const darkroom::ClearOnExit<CI2Matrix> freeShort(shortPart);
    const darkroom::ClearOnExit<CI2Matrix> freeLong(longPart);
    if (f == 0) {
        bool changed = true;
        CheckSchwarzRefBildPrm2(changed);
        if (!changed)
            UpdateSchwarzRef(&blackShort_, &blackLong_);
        else if (CutWindow(blackShort_, shortPart) && CutWindow(blackLong_, longPart))
            UpdateSchwarzRef(&shortPart, &longPart);
    } else if (IsHighframeMode(f) && CreateHighframeBinningBild(f, &blackShort_, &shortPart) == 0
               && CreateHighframeBinningBild(f, &blackLong_, &longPart) == 0) {
        UpdateSchwarzRef(&shortPart, &longPart);
    }
    if (blackValid_) {
        blackFunction_ = f;
        RecordImageParameters(blackAktPrm_, false);
    }
    return 0;
}

int BildEntwicklungInterface1::UpdateSchwarzRef(CI2Matrix* shortRef, CI2Matrix* longRef)
{
    const std::vector<int>& present = BlockOf(kImageParameters)->Ints;
    const std::int64_t t = present[kIntegrationTime];
    const std::int64_t tS = blackShortPrm_.Ints[kIntegrationTime];
    const std::int64_t tL = blackLongPrm_.Ints[kIntegrationTime];
    const int b = present[kMaxGreyValue];
    const int g = blackShortPrm_.Ints[kMaxGreyValue];
    if (!HasPixels(shortRef) || !HasPixels(longRef) || t < tS || shortRef->Rows != longRef->Rows
        || shortRef->Columns != longRef->Columns || g != blackLongPrm_.Ints[kMaxGreyValue] || b < 0 || g < 0)
        return 0;
    if ((blackAkt_.Rows != shortRef->Rows || blackAkt_.Columns != shortRef->Columns || !blackAkt_.Pixels)
        && blackAkt_.Create(shortRef->Rows, shortRef->Columns) != 0)
        return 0;
    BildAlgorithmenInterface* algorithms = StripeAlgorithmen(0);
    algorithms->BildCopy(longRef, &blackAkt_, 0);
    if (t < tL) {
        // Linear between the two integration times, weights in 1/256 of a
        // second. 64-bit products: times of 8.4 s and more would overflow
        // 32 bits. Times closer together than the weights resolve take the
        // reference of the nearer time.
        const std::int64_t wS = (tL - t) * 256 / 1000000;
        const std::int64_t wL = (t - tS) * 256 / 1000000;
        if (wS + wL > 0)
            algorithms->BildSummeMitGewichten(static_cast<int>(wS), static_cast<int>(wL), shortRef, &blackAkt_, 0);
        else if (t - tS < tL - t)
            algorithms->BildCopy(shortRef, &blackAkt_, 0);
    }
    if (b < g)
        algorithms->GrauwertShiftRechts(ShiftBetween(b, g), &blackAkt_, 0);
    else if (b > g)
        algorithms->GrauwertShiftLinks(ShiftBetween(g, b), b, &blackAkt_, 0);
    blackValid_ = true;
    return 0;
}

int BildEntwicklungInterface1::UpdateWeissRef()
{
    if (!HasPixels(&white_)) {
        whiteValid_ = false;
        return 0;
    }
    const int f = FirstBayerToRgbFunction();
    bool changed = true;
    CheckWeissRefBildPrm(changed);
    if (whiteValid_ && !changed && f == whiteFunction_)
        return 0;
    whiteValid_ = false;
    CI2Matrix part;
    const darkroom::ClearOnExit<CI2Matrix> freePart(part);
    if (f == 0) {
        bool referenceChanged = true;
        CheckWeissRefBildPrm2(referenceChanged);
        if (!referenceChanged) {
            UpdateWeissRef(&white_);
        } else if (BlockOf(kCorrectionParameters)->Ints[9] == 0) {
            // The shading image of the whole reference, then its window.
            UpdateWeissRef(&white_);
            if (whiteValid_) {
                whiteValid_ = CutWindow(whiteAkt_, part) && whiteAkt_.Create(part.Rows, part.Columns) == 0;
                if (whiteValid_)
                    StripeAlgorithmen(0)->BildCopy(&part, &whiteAkt_, 0);
            }
        } else if (CutWindow(white_, part)) {
            UpdateWeissRef(&part);
        }
    } else if (IsHighframeMode(f) && CreateHighframeBinningBild(f, &white_, &part) == 0) {
        UpdateWeissRef(&part);
    }
    if (whiteValid_)
        whiteFunction_ = f;
    RecordImageParameters(whiteAktPrm_, false);
    return 0;
}

int BildEntwicklungInterface1::UpdateWeissRef(CI2Matrix* white)
{
    if (!HasPixels(white))
        return 0;
    if ((whiteAkt_.Rows != white->Rows || whiteAkt_.Columns != white->Columns || !whiteAkt_.Pixels)
        && whiteAkt_.Create(white->Rows, white->Columns) != 0)
        return 0;
    // The grey range and black offset are always the stored reference's, also
    // for a part cut from it.
    whiteValid_ = StripeAlgorithmen(0)->CreateWhiteShading(whitePrm_.Ints[kMaxGreyValue],
                                                           whitePrm_.Ints[kBlackOffset], white, &whiteAkt_, 0)
                  == 0;
    return 0;
}

int BildEntwicklungInterface1::CreateHighframeBinningBild(int id, CI2Matrix* full, CI2Matrix* reduced)
{
    if (!HasPixels(full) || !reduced)
        return -1;
    const int rows = full->Rows;
    const int columns = full->Columns;
    HalmoInterpolationsInterface* interpolation = StripeInterpolation(0);
    int reducedRows = 0;
    switch (id) {
    case 19: {
        std::array<int, kWorkInts> ints{};
        std::array<double, kWorkDoubles> doubles{};
        interpolation->GetParameter(kBinningBlock, ints.data(), doubles.data());
        const int k = std::max(ints[0], 1);
        reducedRows = (rows + k - 1) / k;
        break;
    }
    case 20: case 21: reducedRows = (rows + 3) / 4; reducedRows += reducedRows % 2; break;
    case 23: case 24: reducedRows = (rows + 1) / 2; break;
    case 25: case 26: reducedRows = (rows + 7) / 8; break;
    default: return 0;
    }
    // The readouts leave the cells of incomplete groups at the borders
    // unwritten: they start from 0, not from whatever the new memory held.
    if (reduced->Create(reducedRows, columns) != 0)
        return -1;
    std::fill_n(reduced->Pixels, static_cast<std::size_t>(reducedRows) * columns, 0);
    CBereich_Offset region;
    region.Init2(0, 0, columns - 1, rows - 1, BlockOf(kCorrectionParameters)->Ints[3]);
    switch (id) {
    case 19: return interpolation->BinningCreate(-1, full, reduced);
    case 20: case 21: return interpolation->HighframeInterpolationC_ICX285AQ_4s(-1, &region, full, reduced);
    case 23: case 24: return interpolation->HighframeInterpolationC_ICX282AQ_2s(-1, &region, full, reduced);
    default: return interpolation->HighframeInterpolationC_ICX282AQ_8s(-1, &region, full, reduced);
    }
}

int BildEntwicklungInterface1::CalculateNewLUT()
{
    const int m = BlockOf(kCorrectionParameters)->Ints[kMaxGreyValue];
    curveLut_.clear();
    if (m > 0 && m <= kMaxTableMaximum)
        lutMax_ = m;
    // The curve is evaluated over the table's own range: a grey value the
    // table cannot hold would have it written past its end.
    if (lutMax_ > 0) {
        curveLut_.assign(static_cast<std::size_t>(lutMax_) + 1, 0);
        StripeAlgorithmen(0)->CalculateLut(lutMax_, curveLut_.data());
    }
    curveRenewed_ = true;
    return 0;
}

int BildEntwicklungInterface1::UpdateLUTs()
{
    const Block* correction = BlockOf(kCorrectionParameters);
    const int m = correction->Ints[kMaxGreyValue];
    const int kind = correction->Ints[1];
    const int inverse = correction->Ints[10];
    const double gamma = correction->Doubles[3];
    bool changed = false;
    if (m != lutMax_) {
        CalculateNewLUT();
        changed = true;
    }
    if (kind != lutKind_ || inverse != lutInverse_ || !(gamma == lutGamma_))
        changed = true;
    // No table is made before a grey range is known.
    if (curveLut_.empty()) {
        curveRenewed_ = false;
        return 0;
    }
    const auto entries = static_cast<std::size_t>(lutMax_) + 1;
    // A curve renewed with another grey range needs a gamma table of its size.
    if (changed || gammaLut_.size() != entries) {
        gammaLut_.assign(entries, 0);
        BildAlgorithmenInterface* algorithms = StripeAlgorithmen(0);
        if (kind == 0) {
            double g = gamma > 0.0 ? gamma : 1.0;
            if (inverse != 0)
                g = 1.0 / g;
            algorithms->CreatePowLut2(lutMax_, g, gammaLut_.data(), 0);
        } else {
            algorithms->Create_sRGBLut(lutMax_, gammaLut_.data(), 0);
        }
        lutKind_ = kind;
        lutInverse_ = inverse;
        lutGamma_ = gamma;
        changed = true;
    }
    if (curveRenewed_ || changed) {
        combinedLut_.assign(entries, 0);
        for (std::size_t i = 0; i < entries; ++i)
            combinedLut_[i] = curveLut_[std::min<std::size_t>(gammaLut_[i], entries - 1)];
    }
    curveRenewed_ = false;
    return 0;
}
