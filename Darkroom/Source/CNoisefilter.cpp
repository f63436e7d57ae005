#include "CNoisefilter.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <new>

namespace {

constexpr int kMaxGrey = 0x3fff;
constexpr int kLargestWindow = 7;
constexpr int kTermLimit = 255;  // an edge term saturates rather than wrap

// The kernels of mode 1 for N = 3, 5 and 7.
constexpr short kG3[3][3] = {{1, 1, 1}, {1, 4, 1}, {1, 1, 1}};
constexpr short kG5[5][5] = {{0, 1, 1, 1, 0}, {1, 1, 2, 1, 1}, {1, 2, 6, 2, 1}, {1, 1, 2, 1, 1}, {0, 1, 1, 1, 0}};
constexpr short kG7[7][7] = {{0, 1, 1, 1, 1, 1, 0}, {1, 1, 2, 2, 2, 1, 1}, {1, 2, 3, 5, 3, 2, 1}, {1, 2, 5, 9, 5, 2, 1},
                             {1, 2, 3, 5, 3, 2, 1}, {1, 1, 2, 2, 2, 1, 1}, {0, 1, 1, 1, 1, 1, 0}};

bool UsableWindow(int n)
{
    return n == 3 || n == 5 || n == 7;
}

// Separate planes, the area inside the input and the output of the area's
// size.
bool AreaFromInputFitsOutput(const CBereich_Offset* area, const CI2Matrix* in, const CI2Matrix* out)
{
    if (!area || !darkroom::IsPlane(in) || !darkroom::IsPlane(out) || darkroom::Overlaps(in, out))
        return false;
    const long long rows = static_cast<long long>(area->LastRow) - area->FirstRow + 1;
    const long long columns = static_cast<long long>(area->LastColumn) - area->FirstColumn + 1;
    return area->FirstRow >= 0 && area->FirstColumn >= 0 && area->LastRow < in->Rows &&
           area->LastColumn < in->Columns && rows >= 1 && columns >= 1 && rows == out->Rows && columns == out->Columns;
}

// The index of a padding row or column: the nearest inside 0 ... size - 1,
// or, stepping in twos, the nearest of the same parity.
int ClampIndex(long long k, int size, int step)
{
    if (step == 1)
        return static_cast<int>(std::clamp<long long>(k, 0, size - 1));
    if (k < 0)
        return static_cast<int>(((k % 2) + 2) % 2);
    if (k > size - 1)
        return (size - 1 - k) % 2 == 0 ? size - 1 : size - 2;
    return static_cast<int>(k);
}

}  // namespace

CNoisefilterHALMO::CNoisefilterHALMO()
    : MaxGrau(kMaxGrey),
      KantenFaktor(0.01),
      KernGroesse(5),
      LutTyp(false),
      LutWert(0.05),
      Richtungen4(false),
      Modus(2),
      weightScale_(0.0),
      kernel_{},
      region_{}
{
    SetEdgeFactor(KantenFaktor);
    SetFilterTyp(0);
    GenerateLUT(false, LutWert);
}

CNoisefilterHALMO::CNoisefilterHALMO(CI2Matrix* in, CI2Matrix* out) : CNoisefilterHALMO()
{
    KantenFaktor = 0.1;
    SetEdgeFactor(KantenFaktor);
    GenerateLUT(LutTyp, LutWert);
    if (darkroom::IsPlane(in) && darkroom::IsPlane(out) && darkroom::SameSize(in, out))
        SetInputOutput(in, out);
}

CNoisefilterHALMO::~CNoisefilterHALMO()
{
    edge_.Clear();
    edgeMean_.Clear();
    flat_.Clear();
}

void CNoisefilterHALMO::SetParameter(int maxGrey, double edgeFactor, int kernelSize, bool lutType, double lutValue)
{
    MaxGrau = maxGrey;
    KernGroesse = kernelSize;
    KantenFaktor = edgeFactor;
    SetEdgeFactor(edgeFactor);
    LutTyp = lutType;
    LutWert = lutValue > 0 && lutValue < 0.5 ? lutValue : 0.05;
    GenerateLUT(LutTyp, LutWert);
}

void CNoisefilterHALMO::GetParameter(int* maxGrey, double* edgeFactor, int* kernelSize, bool* lutType,
                                     double* lutValue)
{
    *maxGrey = MaxGrau;
    *edgeFactor = KantenFaktor;
    *kernelSize = KernGroesse;
    *lutType = LutTyp;
    *lutValue = LutWert;
}

void CNoisefilterHALMO::SetEdgeFactor(double edgeFactor)
{
    if (edgeFactor > 0 && edgeFactor < 1)
        weightScale_ = 0.125 / edgeFactor;
    else if (edgeFactor <= 0)
        weightScale_ = MaxGrau;
    else
        weightScale_ = 0.0;
}

void CNoisefilterHALMO::GenerateLUT(bool lutType, double lutValue)
{
    const int max = std::max(MaxGrau, 0);
    // Pixels are 16-bit: entries past 65535 could never be looked up, so a
    // larger maximum grey still gets a table of at most 65536 entries.
    const int last = std::min(max, 65535);
    weights_.assign(static_cast<std::size_t>(last) + 1, 0.0);
    const double knee = max * lutValue;
    const int ramp = lutType ? darkroom::TruncateToInt(knee) : 0;
    // Entry 0 is 0 in every case: a black pixel has no relative contrast
    // (the ramp would otherwise divide by 0 there when max grey x p < 1).
    for (int v = 1; v <= last; ++v)
        weights_[v] = v < ramp ? weightScale_ * v / (knee * knee) : weightScale_ / v;
}

void CNoisefilterHALMO::SetFilterTyp(int type)
{
    if (type == 0) {
        for (auto& row : kernel_)
            std::fill(std::begin(row), std::end(row), 1);
        return;
    }
    if (type != 1)
        return;
    const auto copy = [this](const auto& table, int n) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                kernel_[r][c] = table[r][c];
    };
    if (KernGroesse == 3)
        copy(kG3, 3);
    else if (KernGroesse == 5)
        copy(kG5, 5);
    else if (KernGroesse == 7)
        copy(kG7, 7);
}

void CNoisefilterHALMO::SetInputOutput(CI2Matrix* in, CI2Matrix* out)
{
    input_.Init(in->Rows, in->Columns, in->Pixels);
    output_.Init(out->Rows, out->Columns, out->Pixels);
    for (CI2Matrix* plane : {&edge_, &edgeMean_, &flat_}) {
        if (!plane->Pixels || plane->Rows != out->Rows || plane->Columns != out->Columns) {
            plane->Clear();
            if (plane->Create(out->Rows, out->Columns) != 0)
                throw 2;
        }
        std::fill_n(plane->Pixels, darkroom::PixelCount(plane), 0);
    }
}

void CNoisefilterHALMO::EdgeMeasure()
{
    const int rows = input_.Rows;
    const int columns = input_.Columns;
    const long long last = static_cast<long long>(weights_.size()) - 1;
    const auto term = [&](long long difference, double weight) {
        return std::min(darkroom::TruncateToInt(static_cast<double>(difference) * weight), kTermLimit);
    };
    for (int y = 1; y < rows - 1; ++y) {
        const unsigned short* up = darkroom::RowOf(&input_, y - 1);
        const unsigned short* mid = darkroom::RowOf(&input_, y);
        const unsigned short* down = darkroom::RowOf(&input_, y + 1);
        unsigned short* e = darkroom::RowOf(&edge_, y);
        unsigned short* z = darkroom::RowOf(&flat_, y);
        for (int x = 1; x < columns - 1; ++x) {
            const long long a = up[x - 1], b = up[x], c = up[x + 1];
            const long long d = mid[x - 1], f = mid[x + 1];
            const long long g = down[x - 1], k = down[x], l = down[x + 1];
            // Pixel values above max grey take the table's last entry.
            const double weight = weights_[static_cast<std::size_t>(std::min<long long>(mid[x], last))];
            int sum = term(std::llabs((g + 2 * k + l) - (a + 2 * b + c)), weight) +
                      term(std::llabs((c + 2 * f + l) - (a + 2 * d + g)), weight);
            if (Richtungen4)
                sum += term(std::llabs((2 * a + b + d) - (2 * l + k + f)), weight) +
                       term(std::llabs((2 * c + b + f) - (2 * g + d + k)), weight);
            e[x] = static_cast<unsigned short>(sum);
            z[x] = sum == 0 ? 1 : 0;
        }
    }
}

void CNoisefilterHALMO::EdgeMean()
{
    const int rows = input_.Rows;
    const int columns = input_.Columns;
    for (int y = 3; y < rows - 3; ++y) {
        unsigned short* m = darkroom::RowOf(&edgeMean_, y);
        for (int x = 3; x < columns - 3; ++x) {
            long long sum = 0;
            for (int dy = -2; dy <= 2; ++dy) {
                const unsigned short* e = darkroom::RowOf(&edge_, y + dy);
                for (int dx = -2; dx <= 2; ++dx)
                    sum += e[x + dx];
            }
            m[x] = static_cast<unsigned short>(static_cast<long long>(sum / 25.0));
        }
    }
}

unsigned short CNoisefilterHALMO::ConnectedMean(int row, int column, const CI2Matrix& flags)
{
    const int h = KernGroesse / 2;
    bool seen[kLargestWindow][kLargestWindow] = {};
    int stack[kLargestWindow * kLargestWindow][2];
    int top = 0;
    double sum = 0;
    int count = 0;
    stack[top][0] = h;
    stack[top][1] = h;
    ++top;
    seen[h][h] = true;
    while (top > 0) {
        --top;
        const int r = stack[top][0];
        const int c = stack[top][1];
        sum += darkroom::RowOf(&input_, row - h + r)[column - h + c];
        ++count;
        const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= KernGroesse || n[1] < 0 || n[1] >= KernGroesse || seen[n[0]][n[1]])
                continue;
            if (darkroom::RowOf(&flags, row - h + n[0])[column - h + n[1]] == 0)
                continue;
            seen[n[0]][n[1]] = true;
            stack[top][0] = n[0];
            stack[top][1] = n[1];
            ++top;
        }
    }
    return static_cast<unsigned short>(static_cast<long long>(sum / count));
}

void CNoisefilterHALMO::Work()
{
    const int n = KernGroesse;
    if (!UsableWindow(n) || !input_.Pixels || !output_.Pixels || !darkroom::SameSize(&input_, &output_))
        return;
    const int h = n / 2;
    const int frame = h + 3;
    const int rows = input_.Rows;
    const int columns = input_.Columns;
    EdgeMeasure();
    EdgeMean();
    std::vector<double> sums(static_cast<std::size_t>(columns), 0.0);
    std::vector<int> counts(static_cast<std::size_t>(columns), 0);
    for (int y = 0; y < rows; ++y) {
        const unsigned short* in = darkroom::RowOf(&input_, y);
        unsigned short* out = darkroom::RowOf(&output_, y);
        if (y < frame || y >= rows - frame) {
            std::copy_n(in, columns, out);
            continue;
        }
        for (int x = 0; x < std::min(frame, columns); ++x)
            out[x] = in[x];
        for (int x = std::max(columns - frame, frame); x < columns; ++x)
            out[x] = in[x];
        if (columns - frame <= frame)
            continue;
        // Column sums of input and count over the window's rows where M is
        // 0; the window slides along the row one column at a time.
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(counts.begin(), counts.end(), 0);
        for (int dy = -h; dy <= h; ++dy) {
            const unsigned short* v = darkroom::RowOf(&input_, y + dy);
            const unsigned short* m = darkroom::RowOf(&edgeMean_, y + dy);
            for (int x = frame - h; x < columns - frame + h; ++x)
                if (m[x] == 0) {
                    sums[x] += v[x];
                    ++counts[x];
                }
        }
        double windowSum = 0;
        int windowCount = 0;
        for (int x = frame - h; x < frame + h; ++x) {
            windowSum += sums[x];
            windowCount += counts[x];
        }
        for (int x = frame; x < columns - frame; ++x) {
            windowSum += sums[x + h];
            windowCount += counts[x + h];
            out[x] = FilteredPixel(y, x, x == frame, windowSum, windowCount);
            windowSum -= sums[x - h];
            windowCount -= counts[x - h];
        }
    }
}

int CNoisefilterHALMO::FilterPadded(int rows, int columns, const std::function<unsigned short(int, int)>& source,
                                    const std::function<void(int, int, unsigned short)>& store)
{
    const int frame = KernGroesse / 2 + 3;
    CI2Matrix in, out;
    const auto release = [&] {
        in.Clear();
        out.Clear();
    };
    if (in.Create(rows + 2 * frame, columns + 2 * frame) != 0 || out.Create(rows + 2 * frame, columns + 2 * frame) != 0) {
        release();
        return 2;
    }
    for (int i = 0; i < in.Rows; ++i) {
        unsigned short* row = darkroom::RowOf(&in, i);
        for (int j = 0; j < in.Columns; ++j)
            row[j] = source(i - frame, j - frame);
    }
    try {
        SetInputOutput(&in, &out);
    } catch (int code) {
        release();
        return code;
    }
    Work();
    for (int i = 0; i < rows; ++i) {
        const unsigned short* row = darkroom::RowOf(&out, frame + i);
        for (int j = 0; j < columns; ++j)
            store(i, j, row[frame + j]);
    }
    // The wrapped planes go with the padded ones.
    input_.Init(0, 0, nullptr);
    output_.Init(0, 0, nullptr);
    release();
    return 0;
}

bool CNoisefilterHALMO::Usable(const CBereich_Offset* area, const CI2Matrix* in, const CI2Matrix* out) const
{
    return MaxGrau != 0 && UsableWindow(KernGroesse) && AreaFromInputFitsOutput(area, in, out);
}

int CNoisefilterHALMO::Work(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out)
{
    if (!Usable(area, in, out))
        return -1;
    const int rows = out->Rows;
    const int columns = out->Columns;
    return FilterPadded(
        rows, columns,
        [&](int i, int j) {
            return darkroom::RowOf(in, ClampIndex(static_cast<long long>(area->FirstRow) + i, in->Rows, 1))
                [ClampIndex(static_cast<long long>(area->FirstColumn) + j, in->Columns, 1)];
        },
        [&](int i, int j, unsigned short v) { darkroom::RowOf(out, i)[j] = v; });
}

int CNoisefilterHALMO::WorkBM(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out)
{
    // The padding steps in twos, so both parities must be in the input.
    if (!Usable(area, in, out) || in->Rows < 2 || in->Columns < 2)
        return -1;
    const int rows = out->Rows;
    const int columns = out->Columns;
    for (int phase = 0; phase < 4; ++phase) {
        const int rowParity = phase / 2;
        const int columnParity = phase % 2;
        const int phaseRows = (rows + 1 - rowParity) / 2;
        const int phaseColumns = (columns + 1 - columnParity) / 2;
        if (phaseRows < 1 || phaseColumns < 1)
            continue;
        const long long top = static_cast<long long>(area->FirstRow) + rowParity;
        const long long left = static_cast<long long>(area->FirstColumn) + columnParity;
        const int code = FilterPadded(
            phaseRows, phaseColumns,
            [&](int i, int j) {
                return darkroom::RowOf(in, ClampIndex(top + 2LL * i, in->Rows, 2))[ClampIndex(left + 2LL * j, in->Columns, 2)];
            },
            [&](int i, int j, unsigned short v) { darkroom::RowOf(out, rowParity + 2 * i)[columnParity + 2 * j] = v; });
        if (code != 0)
            return code;
    }
    return 0;
}

unsigned short CNoisefilterHALMO::GrownRegion(int row, int column, bool firstOfRow)
{
    const int n = KernGroesse;
    const int w = n / 2;
    const auto at = [&](const CI2Matrix& plane, int r, int c) { return darkroom::RowOf(&plane, row - w + r)[column - w + c]; };
    const auto edgeFree = [&](int r, int c) { return at(edgeMean_, r, c) == 0; };
    const auto flat = [&](int r, int c) { return at(flat_, r, c) == 1; };
    // The region moves with the window.
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c + 1 < n; ++c)
            region_[r][c] = !firstOfRow && region_[r][c + 1];
        region_[r][n - 1] = false;
    }
    const auto grow = [&](auto&& qualifies) {
        for (auto& r : region_)
            std::fill(std::begin(r), std::end(r), false);
        int queue[kLargestWindow * kLargestWindow];
        int head = 0, tail = 0;
        queue[tail++] = w * n + w;
        region_[w][w] = true;
        while (head < tail) {
            const int r = queue[head] / n;
            const int c = queue[head] % n;
            ++head;
            const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& q : next)
                if (q[0] >= 0 && q[0] < n && q[1] >= 0 && q[1] < n && !region_[q[0]][q[1]] && qualifies(q[0], q[1])) {
                    region_[q[0]][q[1]] = true;
                    queue[tail++] = q[0] * n + q[1];
                }
        }
    };
    if (!firstOfRow && edgeFree(w, w) && edgeFree(w, w - 1)) {
        // The previous pixel's region, extended into the new last column.
        const int last = n - 1;
        for (int j = 0; j < n; ++j)
            if (edgeFree(j, last) && region_[j][last - 1])
                region_[j][last] = true;
        for (bool added = true; added;) {
            added = false;
            for (int j = 0; j < n; ++j) {
                const bool joins = (j > 0 && region_[j - 1][last]) || (j < last && region_[j + 1][last]);
                if (!region_[j][last] && edgeFree(j, last) && joins) {
                    region_[j][last] = true;
                    added = true;
                }
            }
        }
    } else if (edgeFree(w, w)) {
        grow(edgeFree);
    } else if (flat(w, w)) {
        grow(flat);
    } else {
        for (auto& r : region_)
            std::fill(std::begin(r), std::end(r), false);
        region_[w][w] = true;
    }
    long long sum = 0, weight = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (region_[r][c]) {
                sum += static_cast<long long>(at(input_, r, c)) * kernel_[r][c];
                weight += kernel_[r][c];
            }
    return weight == 0 ? 0 : static_cast<unsigned short>(sum / weight);
}

unsigned short CNoisefilterHALMO::FilteredPixel(int row, int column, bool firstOfRow, double maskedSum,
                                                int maskedCount)
{
    if (Modus != 0 && Modus != 2)
        return GrownRegion(row, column, firstOfRow);
    const unsigned short value = darkroom::RowOf(&input_, row)[column];
    if (darkroom::RowOf(&edgeMean_, row)[column] == 0)
        return static_cast<unsigned short>(static_cast<long long>(maskedSum / maskedCount));
    if (Modus == 0 && !firstOfRow)
        return value;
    if (darkroom::RowOf(&flat_, row)[column] == 1)
        return ConnectedMean(row, column, flat_);
    return value;
}

CNoisefilterSUSAN::CNoisefilterSUSAN() : MaxGrau(kMaxGrey), Modus(1), Schwelle(350.0), MaskenModus(3), sigma_(1.99)
{
    GenerateGrayValueLUT(MaxGrau);
    GenerateMaskLUT();
}

CNoisefilterSUSAN::~CNoisefilterSUSAN() = default;

int CNoisefilterSUSAN::SetParameter(int maxGrey, int mode, double threshold, int maskMode)
{
    const int previous = MaxGrau;
    MaxGrau = maxGrey;
    Modus = mode;
    Schwelle = threshold;
    MaskenModus = maskMode;
    switch (maskMode) {
    case 4: sigma_ = 2.65; break;
    case 3: sigma_ = 1.99; break;
    case 2: sigma_ = 1.32; break;
    case 1: sigma_ = 0.67; break;
    default: sigma_ = (maskMode - 1) / 1.5; break;
    }
    // The facades push their values before every run: tables made from the
    // same values are kept.
    const bool greyCurrent =
        !greyTable_.empty() && greyTableMaxGrey_ == MaxGrau && greyTableThreshold_ == Schwelle;
    const bool masksCurrent = !bayerMask_.empty() && maskRadius_ == MaskenModus && maskSigma_ == sigma_;
    return (greyCurrent ? 0 : GenerateGrayValueLUT(previous)) + (masksCurrent ? 0 : GenerateMaskLUT());
}

void CNoisefilterSUSAN::GetParameter(int* maxGrey, int* mode, double* threshold, int* maskMode)
{
    *maxGrey = MaxGrau;
    *mode = Modus;
    *threshold = Schwelle;
    *maskMode = MaskenModus;
}

int CNoisefilterSUSAN::GenerateGrayValueLUT(int)
{
    greyTable_.clear();
    tableSpan_ = 0;
    if (MaxGrau <= 0)
        return 1;
    const int span = TableSpan();
    try {
        greyTable_.resize(2 * static_cast<std::size_t>(span) + 1);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    for (int d = -span; d <= span; ++d) {
        const double q = d / Schwelle;
        greyTable_[static_cast<std::size_t>(d + span)] = static_cast<float>(std::exp(-(q * q)));
    }
    tableSpan_ = span;
    greyTableMaxGrey_ = MaxGrau;
    greyTableThreshold_ = Schwelle;
    return 0;
}

int CNoisefilterSUSAN::GenerateMaskLUT()
{
    bayerMask_.clear();
    planeMask_.clear();
    const int r = MaskenModus;
    if (r <= 0 || r > kLargestMask)
        return 1;
    const double s2 = sigma_ * sigma_;
    for (int i = -r; i <= r; ++i)
        for (int k = -r; k <= r; ++k) {
            bayerMask_.push_back(static_cast<float>(std::exp(-(4.0 * k * k + 4.0 * i * i) / s2)));
            planeMask_.push_back(static_cast<float>(std::exp(-(1.0 * k * k + 1.0 * i * i) / s2)));
        }
    const std::size_t middle = bayerMask_.size() / 2;
    bayerMask_[middle] = 0.0f;
    planeMask_[middle] = 0.0f;
    maskRadius_ = r;
    maskSigma_ = sigma_;
    return 0;
}

int CNoisefilterSUSAN::TableSpan() const
{
    // Two 16-bit pixels differ by at most 65535, so a larger max grey needs
    // no larger table.
    return std::min(MaxGrau, 65535);
}

int CNoisefilterSUSAN::Difference(int c, int v) const
{
    // Values above max grey have no entry of their own: the difference is
    // limited to the table.
    return std::clamp(c - v, -tableSpan_, tableSpan_) + tableSpan_;
}

bool CNoisefilterSUSAN::Usable(const CBereich_Offset* area, const CI2Matrix* in, const CI2Matrix* out,
                               const std::vector<float>& mask) const
{
    return MaxGrau > 0 && !greyTable_.empty() && !mask.empty() && AreaFromInputFitsOutput(area, in, out);
}

template <typename Sum, typename GreyWeight>
void CNoisefilterSUSAN::Pass(const std::vector<float>& mask, CI2Matrix& out, GreyWeight&& weight)
{
    const int r = MaskenModus;
    for (int y = 0; y < out.Rows; ++y) {
        unsigned short* target = darkroom::RowOf(&out, y);
        for (int x = 0; x < out.Columns; ++x) {
            const int c = darkroom::RowOf(&workInput_, y + r)[x + r];
            Sum total = 0;
            Sum sum = 0;
            std::size_t m = 0;
            for (int i = -r; i <= r; ++i) {
                const unsigned short* row = darkroom::RowOf(&workInput_, y + r + i) + x + r;
                for (int k = -r; k <= r; ++k, ++m) {
                    const int v = row[k];
                    const float w = mask[m] * weight(c, v);
                    total += w;
                    sum += static_cast<Sum>(w) * static_cast<Sum>(v);
                }
            }
            target[x] = total <= 0 ? static_cast<unsigned short>(c)
                                   : static_cast<unsigned short>(static_cast<long long>(sum / total));
        }
    }
}

int CNoisefilterSUSAN::WorkCI(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out)
{
    if (!Usable(area, in, out, planeMask_))
        return 1;
    const int r = MaskenModus;
    const int rows = out->Rows + 2 * r;
    const int columns = out->Columns + 2 * r;
    work_.assign(static_cast<std::size_t>(rows) * columns, 0);
    workInput_.Init(rows, columns, work_.data());
    // Rows and columns beyond the input mirror the copied ones, the edge
    // row (column) repeated; an input too small to supply them repeats its
    // last copied one.
    const auto source = [r](long long k, int first, int last, int size) {
        const long long lo = std::max<long long>(0, static_cast<long long>(first) - r);
        const long long hi = std::min<long long>(size - 1, static_cast<long long>(last) + r);
        if (k < 0)
            k = -1 - k;
        else if (k > size - 1)
            k = 2LL * size - 1 - k;
        return static_cast<int>(std::clamp(k, lo, hi));
    };
    for (int i = 0; i < rows; ++i) {
        const unsigned short* from =
            darkroom::RowOf(in, source(static_cast<long long>(area->FirstRow) - r + i, area->FirstRow, area->LastRow, in->Rows));
        unsigned short* to = darkroom::RowOf(&workInput_, i);
        for (int j = 0; j < columns; ++j)
            to[j] = from[source(static_cast<long long>(area->FirstColumn) - r + j, area->FirstColumn, area->LastColumn,
                                in->Columns)];
    }
    Pass<float>(planeMask_, *out, [this](int c, int v) { return greyTable_[static_cast<std::size_t>(Difference(c, v))]; });
    return 0;
}

int CNoisefilterSUSAN::Phases(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out,
                              const std::function<void(int, CI2Matrix&)>& run)
{
    // Beyond the input a phase takes the nearest pixel of its colour, so
    // both parities must be there.
    if (!Usable(area, in, out, bayerMask_) || in->Rows < 2 || in->Columns < 2)
        return 1;
    const int r = MaskenModus;
    std::vector<unsigned short> result;
    for (int phase = 0; phase < 4; ++phase) {
        const int rowParity = phase / 2;
        const int columnParity = phase % 2;
        const int phaseRows = (out->Rows + 1 - rowParity) / 2;
        const int phaseColumns = (out->Columns + 1 - columnParity) / 2;
        if (phaseRows < 1 || phaseColumns < 1)
            continue;
        const int rows = phaseRows + 2 * r;
        const int columns = phaseColumns + 2 * r;
        work_.assign(static_cast<std::size_t>(rows) * columns, 0);
        workInput_.Init(rows, columns, work_.data());
        const long long top = static_cast<long long>(area->FirstRow) - 2LL * r + rowParity;
        const long long left = static_cast<long long>(area->FirstColumn) - 2LL * r + columnParity;
        for (int i = 0; i < rows; ++i) {
            const unsigned short* from = darkroom::RowOf(in, ClampIndex(top + 2LL * i, in->Rows, 2));
            unsigned short* to = darkroom::RowOf(&workInput_, i);
            for (int j = 0; j < columns; ++j)
                to[j] = from[ClampIndex(left + 2LL * j, in->Columns, 2)];
        }
        result.assign(static_cast<std::size_t>(phaseRows) * phaseColumns, 0);
        CI2Matrix phaseOut;
        phaseOut.Init(phaseRows, phaseColumns, result.data());
        run(phase, phaseOut);
        for (int i = 0; i < phaseRows; ++i)
            for (int j = 0; j < phaseColumns; ++j)
                darkroom::RowOf(out, rowParity + 2 * i)[columnParity + 2 * j] = darkroom::RowOf(&phaseOut, i)[j];
    }
    return 0;
}

int CNoisefilterSUSAN::WorkBM(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out)
{
    return Phases(area, in, out, [this](int, CI2Matrix& phaseOut) {
        Pass<float>(bayerMask_, phaseOut,
                    [this](int c, int v) { return greyTable_[static_cast<std::size_t>(Difference(c, v))]; });
    });
}

CNoisefilterSUSAN1::CNoisefilterSUSAN1() : tableMaxGrey_(MaxGrau)
{
    GenerateGrayValueLUTArray();
    GenerateSigmaLUT();
}

int CNoisefilterSUSAN1::GenerateGrayValueLUTArray()
{
    greyTables_.clear();
    tableMaxGrey_ = MaxGrau;
    if (MaxGrau <= 0)
        return 1;
    try {
        greyTables_.resize(kGreyTables);
        const int span = TableSpan();
        for (int j = 0; j < kGreyTables; ++j) {
            const double sigma = 5.0 * (j + 1);
            std::vector<float>& table = greyTables_[static_cast<std::size_t>(j)];
            table.resize(2 * static_cast<std::size_t>(span) + 1);
            for (int d = -span; d <= span; ++d) {
                const double q = d / sigma;
                table[static_cast<std::size_t>(d + span)] = static_cast<float>(std::exp(-(q * q) / 2));
            }
        }
    } catch (const std::bad_alloc&) {
        greyTables_.clear();
        return 1;
    }
    return 0;
}

int CNoisefilterSUSAN1::GenerateSigmaLUT()
{
    for (auto& table : noiseTables_)
        table.clear();
    if (MaxGrau < 1)
        return 1;
    const double constants[3][2] = {{0.00009, 56.77}, {0.0001, 51.572}, {0.0002, 45.42}};
    const int last = TableSpan();
    for (int colour = 0; colour < 3; ++colour)
        for (int g = 0; g <= last; ++g)
            noiseTables_[colour].push_back(
                darkroom::TruncateToInt(constants[colour][1] * std::exp(constants[colour][0] * g) + 2.5) / 5);
    return 0;
}

int CNoisefilterSUSAN1::TableOf(int colour, int value) const
{
    const std::vector<int>& table = noiseTables_[colour];
    const int n = table[static_cast<std::size_t>(std::clamp(value, 0, static_cast<int>(table.size()) - 1))];
    return std::clamp(n, 0, kGreyTables - 1);
}

int CNoisefilterSUSAN1::WorkBM(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out)
{
    // A new max grey (through the base's SetParameter) rebuilds the tables,
    // so that they cover the values they are indexed with.
    if (tableMaxGrey_ != MaxGrau) {
        GenerateGrayValueLUTArray();
        GenerateSigmaLUT();
    }
    if (greyTables_.empty() || noiseTables_[0].empty() || !area || area->RotOffset < 0 || area->RotOffset > 3)
        return 1;
    const int offset = area->RotOffset;
    const int last = TableSpan();
    return Phases(area, in, out, [&](int phase, CI2Matrix& phaseOut) {
        const int colour = phase == offset ? 0 : phase == 3 - offset ? 2 : 1;
        Pass<double>(bayerMask_, phaseOut, [&](int c, int v) {
            const std::vector<float>& table = greyTables_[static_cast<std::size_t>(TableOf(colour, c))];
            return table[static_cast<std::size_t>(std::clamp(c - v, -last, last) + last)];
        });
    });
}
