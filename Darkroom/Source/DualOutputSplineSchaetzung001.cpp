#include "DualOutputSplineSchaetzung001.h"

#include "CTimeTable.h"
#include "ImageChecks.h"
#include "SplineSchaetzung.h"
#include "VektorMatrixAlgorithmenInterface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using darkroom::TruncateToInt;

namespace {

constexpr int kRefused = -1;
// The statistics' own maximum for a value below 1.
constexpr int kDefaultMaxGrey = 16383;
constexpr int kDegree = 3;
constexpr double kFirmwareScale = 1024.0;
// Samples one extension step of the spline fit adds on the right: the
// caller's vectors must hold them for the second extension form.
constexpr int kRightSteps = 4;

struct Preset
{
    int minCount;
    int mainSpacing;
    int count;
    int spacings[4];
    int lengths[4];
    int flag;
};

// Ramp images, point images, point images with a fourth extension.
constexpr Preset kPresets[] = {
    {4, 64, 3, {32, 16, 8, 0}, {128, 64, 32, 0}, 0},
    {8, 256, 3, {128, 64, 32, 0}, {512, 256, 128, 0}, 1},
    {8, 256, 4, {128, 64, 32, 16}, {512, 256, 128, 64}, 1},
};
constexpr int kPresetBinWidth = 16;
constexpr int kRegionPreset[4] = {2582, 0, 2632, 3515};

int ToFirmware(double v)
{
    return TruncateToInt(std::round(v * kFirmwareScale));
}

std::size_t At(int i)
{
    return static_cast<std::size_t>(i);
}

// Walks the segments that a header announces in the 64 values: the main
// segment (spacing from the header, its intervals rounded) and the
// extensions (spacing and length in the values). Calls seg(first value
// index, spacing, intervals, coefficient count) per segment and returns the
// segment count, or -1 when a segment is malformed or runs past the values.
template <typename Segment>
int WalkSegments(const int* header, const double* values, Segment&& seg)
{
    const int degree = header[1] & 255;
    int rest = header[1] >> 8;
    const int s = header[2];
    if (s < 1 || header[3] < 0 || rest < 0)
        return kRefused;
    const int m = static_cast<int>((static_cast<long long>(header[3]) + s / 2) / s);
    if (m + degree > DualOutputSplineSchaetzung001::kSplineValues)
        return kRefused;
    seg(0, s, m, m + degree);
    int p = m + degree;
    int segments = 1;
    while (rest > 0) {
        if (p + 2 > DualOutputSplineSchaetzung001::kSplineValues)
            return kRefused;
        const int a = TruncateToInt(values[p]);
        const int length = TruncateToInt(values[p + 1]);
        if (a < 1 || length < 0)
            return kRefused;
        const int k = length / a;
        if (p + 2 + k + degree > DualOutputSplineSchaetzung001::kSplineValues)
            return kRefused;
        seg(p + 2, a, k, k + degree);
        p += k + degree + 2;
        rest -= k + degree + 2;
        ++segments;
    }
    return segments;
}

}  // namespace

DualOutputSplineSchaetzung001::DualOutputSplineSchaetzung001(VektorMatrixAlgorithmenInterface* vm, int maxGrey,
                                                             int maxRows)
    : vm_(vm), ownsVm_(vm == nullptr), maxGrey_(maxGrey < 1 ? kDefaultMaxGrey : maxGrey), maxRows_(std::max(maxRows, 1)), length_(0),
      statistics_(maxGrey), log_(std::make_unique<CTimeTable>())
{
    if (ownsVm_)
        vm_ = CreateVektorMatrixAlgorithmenInterface(maxGrey);
    for (std::vector<int>& p : profiles_)
        p.assign(At(maxRows_), 0);
    Allocate(Bins());
}

DualOutputSplineSchaetzung001::~DualOutputSplineSchaetzung001()
{
    if (ownsVm_)
        delete vm_;
}

int DualOutputSplineSchaetzung001::Bins() const
{
    return (maxGrey_ + binWidth_ / 2) / binWidth_;
}

void DualOutputSplineSchaetzung001::Allocate(int length)
{
    length_ = std::max(length, 0);
    // The statistics hand out (G + 1) / bin width bins, one more than the
    // rounded count for a bin width of 1.
    const std::size_t room = At(std::max({length_, (maxGrey_ + 1) / binWidth_, 1}));
    bins_.assign(room, 0);
    for (int k = 0; k < 4; ++k) {
        diffs_[At(k)].assign(room, 0);
        counts_[At(k)].assign(room, 0);
    }
}

int DualOutputSplineSchaetzung001::Record(int code, const char* what)
{
    log_->AddEintrag(code, what);
    return code;
}

int DualOutputSplineSchaetzung001::Init()
{
    if (regionType_ == 0)
        region_.Init(kRegionPreset[0], kRegionPreset[1], kRegionPreset[2], kRegionPreset[3]);
    offset_ = 0;
    if (calibrationType_ >= 0 && calibrationType_ <= 2) {
        const Preset& p = kPresets[calibrationType_];
        binWidth_ = kPresetBinWidth;
        minCount_ = p.minCount;
        channel_ = -1;
        mainSpacing_ = p.mainSpacing;
        extensions_ = p.count;
        spacings_.fill(0);
        lengths_.fill(0);
        flags_.fill(0);
        for (int i = 0; i < p.count; ++i) {
            spacings_[At(i)] = p.spacings[i];
            lengths_[At(i)] = p.lengths[i];
            flags_[At(i)] = p.flag;
        }
    }
    statistics_.InitDiff(maxGrey_);
    diffsFromOutside_ = false;
    countsFromOutside_ = false;
    return 0;
}

int DualOutputSplineSchaetzung001::Init(int width, int count, int* columns)
{
    Init();
    return BerechneMessbereichOffset(width, count, columns);
}

int DualOutputSplineSchaetzung001::BerechneMessbereichOffset(int width, int count, int* columns)
{
    offset_ = 0;
    if (width < 1 || count < 0 || (count > 0 && !columns))
        return kRefused;
    const int col0 = region_.FirstColumn;
    const int col1 = region_.LastColumn;
    std::vector<unsigned char> marks(At(width));
    // The offset grows in every round, and stripes that left the image mark
    // nothing, so the loop ends.
    for (;;) {
        std::fill(marks.begin(), marks.end(), 0);
        const auto mark = [&](long long first, long long last, unsigned char m) {
            for (long long c = std::max(first, 0LL); c <= std::min(last, width - 1LL); ++c)
                marks[At(static_cast<int>(c))] = m;
        };
        mark(static_cast<long long>(col0) - offset_, static_cast<long long>(col1) - offset_, 1);
        mark(static_cast<long long>(width) - col1 + offset_, static_cast<long long>(width) - col0 + offset_, 2);
        long long next = offset_;
        for (int i = 0; i < count; ++i) {
            const int b = columns[i];
            if (b < 0 || b >= width)
                continue;
            if (marks[At(b)] == 1)
                next = std::max(next, static_cast<long long>(col1) - b + 1);
            else if (marks[At(b)] == 2)
                next = std::max(next, static_cast<long long>(b) - width + col1 + 1);
        }
        if (next == offset_ || next > width)
            return 0;
        offset_ = static_cast<int>(next);
    }
}

bool DualOutputSplineSchaetzung001::StripesInside(int columns) const
{
    const long long first = static_cast<long long>(region_.FirstColumn) - offset_;
    const long long last = static_cast<long long>(region_.LastColumn) - offset_;
    // The right stripe mirrors the left one: columns - last ... columns - first.
    return first >= 1 && first <= last && last < columns;
}

int DualOutputSplineSchaetzung001::AddBild(int phase, CI2Matrix* image)
{
    if (!image || !image->Pixels || image->Rows < 1 || !StripesInside(image->Columns) || phase < 0 || phase > 3)
        return kRefused;
    const int columns = image->Columns;
    const int leftFirst = region_.FirstColumn - offset_;
    const int leftLast = region_.LastColumn - offset_;
    auto profile = [&](int first, int last) {
        int pairs = 0;
        vm_->BayermatrixZeilenSumme(phase, image, first, last, maxRows_, profiles_[0].data(), profiles_[1].data(),
                                    profiles_[2].data(), profiles_[3].data(), profiles_[4].data(),
                                    profiles_[5].data(), profiles_[6].data(), profiles_[7].data(), pairs, 0);
        return std::clamp(pairs, 0, maxRows_);
    };
    const int pairs = profile(leftFirst, leftLast);
    if (pairs < 1)
        return 0;
    const std::vector<int>& rows = profiles_[0];
    int f = 0;
    while (f < pairs - 1 && rows[At(f)] < region_.FirstRow)
        ++f;
    int l = pairs - 1;
    while (l > 0 && rows[At(l)] > region_.LastRow)
        --l;
    const int n = l - f + 1;
    if (n < 1)
        return 0;
    auto cut = [&](int k) { return profiles_[At(2 * k + 1)].data() + f; };
    statistics_.SetLinksSchnitt(n, cut(0), cut(1), cut(2), cut(3));
    profile(columns - leftLast, columns - leftFirst);
    statistics_.SetRechtsSchnitt(n, cut(0), cut(1), cut(2), cut(3));
    statistics_.UpdateDiff();
    return 0;
}

DualOutputSplineSchaetzung001::Selected DualOutputSplineSchaetzung001::Prepare()
{
    if (!diffsFromOutside_) {
        // Vectors set from outside keep their own length.
        Allocate(Bins());
        int n = 0;
        statistics_.GetAnz(n, bins_.data(), counts_[0].data(), counts_[1].data(), counts_[2].data(),
                           counts_[3].data(), binWidth_, minCount_);
        statistics_.GetDiff(n, bins_.data(), diffs_[0].data(), diffs_[1].data(), diffs_[2].data(),
                            diffs_[3].data(), binWidth_, minCount_);
        length_ = n;
    } else if (!countsFromOutside_) {
        for (std::vector<int>& c : counts_)
            std::copy(bins_.begin(), bins_.begin() + length_, c.begin());
    }
    Selected s{};
    if (channel_ >= 0 && channel_ <= 3) {
        s.counts = counts_[At(channel_)].data();
        s.diffs = diffs_[At(channel_)].data();
        return s;
    }
    s.ownCounts.assign(At(std::max(length_, 1)), 0);
    s.ownDiffs.assign(At(std::max(length_, 1)), 0);
    const auto average = [](const std::array<std::vector<int>, 4>& v, std::size_t i) {
        long long sum = 0;
        int k = 0;
        for (const std::vector<int>& channel : v)
            if (channel[i] != 0) {
                sum += channel[i];
                ++k;
            }
        return k == 0 ? 0 : static_cast<int>((sum + k / 2) / k);
    };
    for (std::size_t i = 0; i < At(length_); ++i) {
        s.ownCounts[i] = average(counts_, i);
        s.ownDiffs[i] = average(diffs_, i);
    }
    s.counts = s.ownCounts.data();
    s.diffs = s.ownDiffs.data();
    return s;
}

const char* DualOutputSplineSchaetzung001::RefusedParameters(int o) const
{
    const int s = mainSpacing_;
    if (s < 1 || length_ / s < 1)
        return "main spacing gives no interval";
    // The firmware writer rounds the main intervals, the fit keeps whole
    // ones: a length whose rounding takes one more interval would shift
    // every coefficient after the main ones.
    if ((length_ + s / 2) / s != length_ / s)
        return "main length not a whole number of intervals";
    int used = length_ / s + kDegree;
    if (used > kSplineValues)
        return "main curve needs more than 64 values";
    for (int i = 0; i < extensions_; ++i) {
        const int a = spacings_[At(i)];
        const int b = lengths_[At(i)];
        if (a < 1 || b / a < 1)
            return "extension spacing gives no interval";
        // The fit reads b samples, the second form 4 steps of a more.
        const bool first = flags_[At(i)] != 0 || b - a < o;
        if (static_cast<long long>(b) + (first ? 0 : kRightSteps * static_cast<long long>(a)) > length_)
            return "extension reaches past the vectors";
        used += b / a + kDegree + 2;
        if (used > kSplineValues)
            return "extensions need more than 64 values";
    }
    return nullptr;
}

int DualOutputSplineSchaetzung001::Estimate(int zeroOffset, int* header, double* values)
{
    if (!header || !values)
        return kRefused;
    header_.fill(0);
    values_.fill(0.0);
    const int o = zeroOffset / binWidth_;
    Selected s = Prepare();
    // The whole set is checked before the first fit.
    if (const char* reason = RefusedParameters(o))
        return Record(kRefused, reason);
    int* counts = const_cast<int*>(s.counts);
    int* diffs = const_cast<int*>(s.diffs);
    CSplineSchaetzung main;
    int code = main.SplineKurvenSchaetzungMitOffset(length_, mainSpacing_, counts, diffs, o);
    if (code != 0)
        return Record(code, "main curve not estimated");
    int pos = main.UpdateSplineVektoren(header_.data(), values_.data());
    int total = 0;
    for (int i = 0; i < extensions_; ++i) {
        const int a = spacings_[At(i)];
        const int b = lengths_[At(i)];
        const bool first = flags_[At(i)] != 0 || b - a < o;
        CSplineSchaetzung ext;
        code = first ? ext.SplineKurvenSchaetzungMitOffset(b, a, counts, diffs, o)
                     : ext.SplineKurvenSchaetzungMitOffset2(length_, b, a, counts, diffs, o);
        if (code != 0)
            return Record(code, "extension not estimated");
        const int c = static_cast<int>(ext.coefficients.size());
        values_[At(pos)] = ext.segmentLength;
        values_[At(pos + 1)] = b;
        std::copy(ext.coefficients.begin(), ext.coefficients.end(), values_.begin() + pos + 2);
        pos += c + 2;
        total += c + 2;
    }
    header_[1] += 256 * total;
    const int kept = header[0];
    std::copy(header_.begin(), header_.end(), header);
    header[0] = kept;
    std::copy(values_.begin(), values_.end(), values);
    return 0;
}

int DualOutputSplineSchaetzung001::SchaetzeSplinePrm(int zeroOffset, int* header, double* values)
{
    return Estimate(zeroOffset, header, values);
}

int DualOutputSplineSchaetzung001::SchaetzeSplinePrm2(int zeroOffset, int* header, double* values)
{
    return Estimate(zeroOffset, header, values);
}

int DualOutputSplineSchaetzung001::ConvertSchaetzWerteInFirmwareFormat(int* header, double* values, int* firmware)
{
    if (!header || !values || !firmware)
        return kRefused;
    std::vector<int> out(1);
    const int segments = WalkSegments(header, values, [&](int p, int spacing, int intervals, int count) {
        out.push_back(spacing);
        out.push_back(intervals);
        for (int i = 0; i < count; ++i)
            out.push_back(ToFirmware(values[p + i]));
    });
    if (segments < 0)
        return kRefused;
    out[0] = segments;
    std::copy(out.begin(), out.end(), firmware);
    return 0;
}

int DualOutputSplineSchaetzung001::CheckFirmwareFormat(int* fw)
{
    if (!fw || fw[0] < 1)
        return 1;
    if (fw[1] < 1)
        return 2;
    const int m = fw[2];
    if (m < 1 || m + kDegree > kSplineValues)
        return 3;
    int used = m + kDegree;
    int p = 3 + m + kDegree;
    for (int segment = 1; segment < fw[0]; ++segment) {
        if (fw[p] < 1)
            return p + 1;
        const int k = fw[p + 1];
        if (k < 1 || used + k + 5 > kSplineValues)
            return p + 2;
        used += k + 5;
        p += k + kDegree + 2;
    }
    return 0;
}

int DualOutputSplineSchaetzung001::ConvertFirmwareFormatInSchaetzWerte(int* fw, int* header, double* values)
{
    const int check = CheckFirmwareFormat(fw);
    if (check != 0 || !header || !values)
        return check != 0 ? check : kRefused;
    std::fill(values, values + kSplineValues, 0.0);
    header[0] = 0;
    header[1] = kDegree;
    header[2] = fw[1];
    header[3] = static_cast<int>(std::min(static_cast<long long>(fw[1]) * fw[2], 2147483647LL));
    const int m = fw[2];
    int v = 0;
    for (int i = 0; i < m + kDegree; ++i)
        values[v++] = fw[3 + i] / kFirmwareScale;
    int p = 3 + m + kDegree;
    int extension = 0;
    for (int segment = 1; segment < fw[0]; ++segment) {
        const int a = fw[p];
        const int k = fw[p + 1];
        values[v++] = a;
        values[v++] = static_cast<double>(a) * k;
        for (int i = 0; i < k + kDegree; ++i)
            values[v++] = fw[p + 2 + i] / kFirmwareScale;
        extension += k + kDegree + 2;
        p += k + kDegree + 2;
    }
    header[1] += 256 * extension;
    return 0;
}

int DualOutputSplineSchaetzung001::MultipliziereSchaetzWerte(double factor, int* header, double* values)
{
    if (!header || !values)
        return kRefused;
    const auto none = [](int, int, int, int) {};
    if (WalkSegments(header, values, none) < 0)
        return kRefused;
    WalkSegments(header, values, [&](int p, int, int, int count) {
        for (int i = 0; i < count; ++i)
            values[p + i] *= factor;
    });
    return 0;
}

int DualOutputSplineSchaetzung001::GetAktSplineDefLen()
{
    if (mainSpacing_ < 1)
        return kRefused;
    // The main intervals rounded as the firmware writer rounds them.
    const int n = Bins();
    int length = (n + mainSpacing_ / 2) / mainSpacing_ + 6;
    for (int i = 0; i < extensions_; ++i) {
        if (spacings_[At(i)] < 1)
            return kRefused;
        length += lengths_[At(i)] / spacings_[At(i)] + 5;
    }
    return length;
}

int DualOutputSplineSchaetzung001::GetAktSplineDefLen(int* fw)
{
    if (CheckFirmwareFormat(fw) != 0)
        return kRefused;
    int length = fw[2] + 6;
    int p = 3 + fw[2] + kDegree;
    for (int segment = 1; segment < fw[0]; ++segment) {
        length += fw[p + 1] + 5;
        p += fw[p + 1] + kDegree + 2;
    }
    return length;
}

int DualOutputSplineSchaetzung001::SetDiffVektoren(int length, int* bins, int* d0, int* d1, int* d2, int* d3)
{
    if (length < 1 || !bins || !d0 || !d1 || !d2 || !d3)
        return kRefused;
    Allocate(length);
    std::copy(bins, bins + length, bins_.begin());
    int* in[4] = {d0, d1, d2, d3};
    for (int k = 0; k < 4; ++k)
        std::copy(in[k], in[k] + length, diffs_[At(k)].begin());
    diffsFromOutside_ = true;
    return 0;
}

int DualOutputSplineSchaetzung001::GetDiffVektoren(int& length, int* bins, int* d0, int* d1, int* d2, int* d3)
{
    if (!bins || !d0 || !d1 || !d2 || !d3)
        return kRefused;
    length = length_;
    std::copy(bins_.begin(), bins_.begin() + length_, bins);
    int* out[4] = {d0, d1, d2, d3};
    for (int k = 0; k < 4; ++k)
        std::copy(diffs_[At(k)].begin(), diffs_[At(k)].begin() + length_, out[k]);
    return 0;
}

int DualOutputSplineSchaetzung001::SetAnzVektoren(int length, int* c0, int* c1, int* c2, int* c3)
{
    if (length != length_ || !c0 || !c1 || !c2 || !c3)
        return 0;
    int* in[4] = {c0, c1, c2, c3};
    for (int k = 0; k < 4; ++k)
        std::copy(in[k], in[k] + length, counts_[At(k)].begin());
    countsFromOutside_ = true;
    return 0;
}

int DualOutputSplineSchaetzung001::GetAnzVektoren(int& length, int* c0, int* c1, int* c2, int* c3)
{
    if (!c0 || !c1 || !c2 || !c3)
        return kRefused;
    length = length_;
    int* out[4] = {c0, c1, c2, c3};
    for (int k = 0; k < 4; ++k)
        std::copy(counts_[At(k)].begin(), counts_[At(k)].begin() + length_, out[k]);
    return 0;
}

int DualOutputSplineSchaetzung001::SetDiffBild(int slot, CI2Matrix* image)
{
    if (!image || !image->Pixels)
        return kRefused;
    if (slot < 0)
        return 1;
    if (image->Rows < 2LL * slot + 4)
        return 2;
    const int c = image->Columns;
    if (c < 2)
        return kRefused;
    Allocate(c / 2);
    const auto px = [&](int row, int column) {
        return static_cast<int>(image->Pixels[static_cast<std::size_t>(row) * At(c) + At(column)]);
    };
    for (int i = 0; i < length_; ++i) {
        bins_[At(i)] = px(0, 2 * i);
        diffs_[0][At(i)] = px(2 * slot + 2, 2 * i) - kDiffImageZero;
        diffs_[1][At(i)] = px(2 * slot + 2, 2 * i + 1) - kDiffImageZero;
        diffs_[2][At(i)] = px(2 * slot + 3, 2 * i) - kDiffImageZero;
        diffs_[3][At(i)] = px(2 * slot + 3, 2 * i + 1) - kDiffImageZero;
    }
    return 0;
}

int DualOutputSplineSchaetzung001::GetDiffBild(int slot, CI2Matrix* image)
{
    if (!image || !image->Pixels)
        return kRefused;
    if (slot < 0)
        return 1;
    if (image->Rows < 2LL * slot + 4)
        return 2;
    const int c = image->Columns;
    if (c < 2LL * length_)
        return 3;
    const auto put = [&](int row, int column, int v) {
        image->Pixels[static_cast<std::size_t>(row) * At(c) + At(column)] =
            static_cast<unsigned short>(std::clamp(v, 0, 65535));
    };
    for (int i = 0; i < length_; ++i) {
        for (int row = 0; row < 2; ++row) {
            put(row, 2 * i, bins_[At(i)]);
            put(row, 2 * i + 1, bins_[At(i)]);
        }
        put(2 * slot + 2, 2 * i, kDiffImageZero + diffs_[0][At(i)]);
        put(2 * slot + 2, 2 * i + 1, kDiffImageZero + diffs_[1][At(i)]);
        put(2 * slot + 3, 2 * i, kDiffImageZero + diffs_[2][At(i)]);
        put(2 * slot + 3, 2 * i + 1, kDiffImageZero + diffs_[3][At(i)]);
    }
    return 0;
}

int DualOutputSplineSchaetzung001::SetParameterMessung(CBereich* region, int binWidth, int minCount)
{
    if (!region || binWidth < 1)
        return kRefused;
    region_.Set(region);
    binWidth_ = binWidth;
    minCount_ = minCount;
    return 0;
}

int DualOutputSplineSchaetzung001::GetParameterMessung(CBereich* region, int& binWidth, int& minCount)
{
    if (region)
        region->Set(&region_);
    binWidth = binWidth_;
    minCount = minCount_;
    return 0;
}

int DualOutputSplineSchaetzung001::SetParameterSchaetzung(int channel, int mainSpacing, int count, int* spacings,
                                                          int* lengths, int* flags)
{
    if (count < 0 || count > kMaxExtensions || (count > 0 && (!spacings || !lengths || !flags)))
        return kRefused;
    channel_ = channel;
    mainSpacing_ = mainSpacing;
    extensions_ = count;
    spacings_.fill(0);
    lengths_.fill(0);
    flags_.fill(0);
    std::copy(spacings, spacings + count, spacings_.begin());
    std::copy(lengths, lengths + count, lengths_.begin());
    std::copy(flags, flags + count, flags_.begin());
    return 0;
}

int DualOutputSplineSchaetzung001::GetParameterSchaetzung(int& channel, int& mainSpacing, int& count, int* spacings,
                                                          int* lengths, int* flags)
{
    channel = channel_;
    mainSpacing = mainSpacing_;
    count = extensions_;
    if (spacings)
        std::copy(spacings_.begin(), spacings_.end(), spacings);
    if (lengths)
        std::copy(lengths_.begin(), lengths_.end(), lengths);
    if (flags)
        std::copy(flags_.begin(), flags_.end(), flags);
    return 0;
}

int DualOutputSplineSchaetzung001::SetKalibrierTyp(int type)
{
    calibrationType_ = type;
    return 0;
}

int DualOutputSplineSchaetzung001::GetKalibrierTyp(int& type)
{
    type = calibrationType_;
    return 0;
}

int DualOutputSplineSchaetzung001::SetMessbereichTyp(int type)
{
    regionType_ = type;
    return 0;
}

int DualOutputSplineSchaetzung001::GetMessbereichTyp(int& type)
{
    type = regionType_;
    return 0;
}

int DualOutputSplineSchaetzung001::Extension(bool second, int zeroOffset, int segment, int* length, int capacity,
                                             int* weights, int* values)
{
    if (segment >= extensions_) {
        if (length)
            *length = 0;
        return 0;
    }
    Selected s = Prepare();
    int* counts = const_cast<int*>(s.counts);
    int* diffs = const_cast<int*>(s.diffs);
    const int o = zeroOffset / binWidth_;
    CSplineSchaetzung spline;
    int code = kRefused;
    if (segment < 0) {
        code = spline.BerechneErweiterungsVektoren(length_, mainSpacing_, counts, diffs, o);
    } else {
        const int a = spacings_[At(segment)];
        const int b = lengths_[At(segment)];
        if (a >= 1 && b >= 1 && b + (second ? kRightSteps * a : 0) <= length_)
            code = second ? spline.BerechneErweiterungsVektoren2(length_, b, a, counts, diffs, o)
                          : spline.BerechneErweiterungsVektoren(b, a, counts, diffs, o);
    }
    if (code != 0)
        return kRefused;
    return length ? spline.GetErweiterungsVektorenLen(*length) : spline.GetErweiterungsVektoren(capacity, weights, values);
}

int DualOutputSplineSchaetzung001::BerechneErweiterungsVektorenLen(int zeroOffset, int segment, int& length)
{
    return Extension(false, zeroOffset, segment, &length, 0, nullptr, nullptr);
}

int DualOutputSplineSchaetzung001::BerechneErweiterungsVektorenLen2(int zeroOffset, int segment, int& length)
{
    return Extension(true, zeroOffset, segment, &length, 0, nullptr, nullptr);
}

int DualOutputSplineSchaetzung001::BerechneErweiterungsVektoren(int zeroOffset, int segment, int capacity,
                                                                int* weights, int* values)
{
    return Extension(false, zeroOffset, segment, nullptr, capacity, weights, values);
}

int DualOutputSplineSchaetzung001::BerechneErweiterungsVektoren2(int zeroOffset, int segment, int capacity,
                                                                 int* weights, int* values)
{
    return Extension(true, zeroOffset, segment, nullptr, capacity, weights, values);
}
