#include "RGBMoireFilter.h"

#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

constexpr int kFuzzyHalfSize = 16384;
constexpr int kRefused = -1;
constexpr int kAllocationFailed = 2;
constexpr int kPassBorder = 2;
constexpr int kBlendScale = 128;
constexpr int kBlendShift = 7;
constexpr long long kGreenTotal = 4096;
constexpr int kGreenShift = 12;
constexpr long long kColourGreenTotal = 2048;
constexpr int kColourGreenShift = 11;
constexpr int kDoneMark = 8192;
constexpr long long kShareScale = 16384;
// Pixels per progress unit of the three counted passes.
const std::vector<int> kCountedWeights = {2967, 20410, 19230};

unsigned short Clamp16(long long v)
{
    return darkroom::ClampToGrey(v, 65535);
}

// The rules, by the classes of the horizontal, vertical and two diagonal
// curvatures (0 clearly negative, 1 flat, 2 clearly positive).
struct Rule
{
    int h, v, d1, d2, value;
};
constexpr Rule kRules[] = {
    {2, 0, 1, 1, 2}, {0, 2, 1, 1, 2}, {0, 0, 0, 2, 1}, {0, 0, 2, 0, 1}, {0, 2, 0, 0, 1},
    {2, 0, 0, 0, 1}, {2, 2, 0, 2, 1}, {2, 2, 2, 0, 1}, {0, 2, 2, 2, 1}, {2, 0, 2, 2, 1},
};

}  // namespace

// --- 001: the classifier and its detection maps ---

RGBMoireFilter001::RGBMoireFilter001(int maxGrey) : RGBMoireFilter001(maxGrey, 0, {}) {}

RGBMoireFilter001::RGBMoireFilter001(int maxGrey, int firstInt, std::vector<int> passWeights)
    : MemberAlgorithm({FreeInt(firstInt, 200), FreeInt(firstInt + 1, 400), FreeInt(firstInt + 2, 4000),
                       FreeInt(firstInt + 3, 5000)},
                      {}, true),
      Zaehler(kAbortCode),
      region_(nullptr),
      red_(nullptr),
      green_(nullptr),
      blue_(nullptr),
      outRed_(nullptr),
      outGreen_(nullptr),
      outBlue_(nullptr),
      inRow_(0),
      outRow_(0),
      areaRow_(0),
      areaColumn_(0),
      areaRows_(0),
      areaColumns_(0),
      ruleOne_(0),
      straightSet_(kFuzzyHalfSize),
      diagonalSet_(kFuzzyHalfSize),
      rules_{},
      areaLabels_(false),
      firstInt_(firstInt),
      passWeights_(std::move(passWeights))
{
    MaxGrau = maxGrey;
    for (const Rule& r : kRules)
        rules_[4 * r.h + r.v][4 * r.d1 + r.d2] = r.value;
}

RGBMoireFilter001::~RGBMoireFilter001() = default;

int RGBMoireFilter001::SetCountMsg(void* callback)
{
    return Zaehler.SetCountMsg(callback);
}

int RGBMoireFilter001::SetCountMsgmC(void* callback)
{
    return Zaehler.SetCountMsgmC(callback);
}

void RGBMoireFilter001::Label(int step, const char* text)
{
    CTimeTable* table = GetZeitTabelle();
    if (!table)
        return;
    if (!areaLabels_) {
        table->AddEintrag(step, text);
        return;
    }
    char label[CTimeTable::kLabelSize];
    std::snprintf(label, sizeof label, "%s : %d %d %d %d", text, areaRows_, areaColumns_, Zaehler.PixelRest,
                  Zaehler.UnitsDone);
    table->AddEintrag(step, label);
}

int RGBMoireFilter001::Begin(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                             CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    if (CTimeTable* table = GetZeitTabelle())
        table->Reset();
    region_ = region;
    red_ = red;
    green_ = green;
    blue_ = blue;
    outRed_ = outRed;
    outGreen_ = outGreen;
    outBlue_ = outBlue;
    Label(0, "Start Antimoire");
    return ParameterInitUndCheck();
}

int RGBMoireFilter001::ParameterInitUndCheck()
{
    if (!region_)
        return kRefused;
    for (const CI2Matrix* p : {red_, green_, blue_, outRed_, outGreen_, outBlue_})
        if (!darkroom::IsPlane(p))
            return kRefused;
    if (!darkroom::SameSize(green_, red_) || !darkroom::SameSize(blue_, red_))
        return kRefused;
    const CBereich& a = *region_;
    if (a.FirstRow < 0 || a.FirstColumn < 0 || a.FirstRow > a.LastRow || a.FirstColumn > a.LastColumn ||
        a.LastRow >= red_->Rows || a.LastColumn >= red_->Columns)
        return kRefused;
    const int rows = a.LastRow - a.FirstRow + 1;
    const int columns = a.LastColumn - a.FirstColumn + 1;
    for (const CI2Matrix* o : {outRed_, outGreen_, outBlue_}) {
        if (o->Rows != rows || o->Columns != columns)
            return kRefused;
        for (const CI2Matrix* in : {red_, green_, blue_})
            if (darkroom::Overlaps(o, in))
                return kRefused;
    }
    const int offset = region_->RotOffset;
    int column = a.FirstColumn - a.FirstColumn % 2 + (offset & 1);
    if (column < a.FirstColumn)
        column += 2;
    int row = a.FirstRow - a.FirstRow % 2 + ((offset >> 1) & 1);
    if (row < a.FirstRow)
        row += 2;
    int rowCount = rows - rows % 2;
    int columnCount = columns - columns % 2;
    while (rowCount > 0 && row + rowCount > a.LastRow + 1)
        rowCount -= 2;
    while (columnCount > 0 && column + columnCount > a.LastColumn + 1)
        columnCount -= 2;
    areaRow_ = row;
    areaColumn_ = column;
    areaRows_ = std::max(rowCount, 0);
    areaColumns_ = std::max(columnCount, 0);
    inRow_ = red_->Columns;
    outRow_ = outRed_->Columns;

    int widths[8] = {};
    double unused[1] = {};
    GetParameter(widths, unused);
    const int* w = widths + firstInt_;
    straightSet_.Init(w[0], w[1], 0, 128, 256);
    diagonalSet_.Init(w[2], w[3], 0, 128, 256);
    return 0;
}

void RGBMoireFilter001::ParameterExit() {}

void RGBMoireFilter001::CopyInputs()
{
    BVA_CopyMatrix(region_, green_, outGreen_);
    BVA_CopyMatrix(region_, red_, outRed_);
    BVA_CopyMatrix(region_, blue_, outBlue_);
}

template <typename Cell>
void RGBMoireFilter001::Pass(int shrink, int pass, Cell&& cell)
{
    const int firstRow = areaRow_ + shrink;
    const int firstColumn = areaColumn_ + shrink;
    const int rows = areaRows_ - 2 * shrink;
    const int columns = areaColumns_ - 2 * shrink;
    if (Counting())
        Zaehler.SetSendCountIntervall(passWeights_[static_cast<std::size_t>(pass)]);
    const int r0 = region_->FirstRow;
    const int c0 = region_->FirstColumn;
    for (int r = firstRow; r < firstRow + rows; r += 2) {
        for (int c = firstColumn; c < firstColumn + columns; c += 2)
            cell(Site{r * inRow_ + c, (r - r0) * outRow_ + (c - c0)});
        if (Counting())
            Zaehler.UpdatePixelCounter(2 * std::max(columns, 0), [&] { ParameterExit(); });
    }
}

namespace {

// Adds 4 x v at a site and v at its four diagonal neighbours.
void AddCross(CI2Matrix* plane, long long site, long long row, int v)
{
    const auto add = [&](long long i, int amount) { plane->Pixels[i] = Clamp16(plane->Pixels[i] + amount); };
    add(site, 4 * v);
    for (long long d : {-row - 1, -row + 1, row - 1, row + 1})
        add(site + d, v);
}

}  // namespace

int RGBMoireFilter001::Korrektur(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                 CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    const int code = Begin(region, red, green, blue, outRed, outGreen, outBlue);
    if (code != 0) {
        ParameterExit();
        return code;
    }
    BVA_CopyMatrix(region_, green_, outGreen_);
    for (CI2Matrix* plane : {outRed_, outBlue_})
        std::fill(plane->Pixels, plane->Pixels + static_cast<std::size_t>(plane->Rows) * plane->Columns, 0);
    Pass(kPassBorder, 0, [&](const Site& s) {
        PixelKorrektur(s);
        PixelKorrektur(BlueOf(s));
    });
    ParameterExit();
    return 0;
}

void RGBMoireFilter001::PixelKorrektur(const Site& s)
{
    const int a = Classify(s.in);
    AddCross(outBlue_, s.out, outRow_, ruleOne_);
    AddCross(outRed_, s.out, outRow_, a);
}

// --- 002: the correcting filter ---

RGBMoireFilter002::RGBMoireFilter002(int maxGrey) : RGBMoireFilter002(maxGrey, 0, {}) {}

RGBMoireFilter002::RGBMoireFilter002(int maxGrey, int firstInt, std::vector<int> passWeights)
    : RGBMoireFilter001(maxGrey, firstInt, std::move(passWeights)), minValue_(1)
{
}

int RGBMoireFilter002::ParameterInitUndCheck()
{
    const int code = RGBMoireFilter001::ParameterInitUndCheck();
    if (code != 0)
        return code;
    try {
        classMap_.assign(static_cast<std::size_t>(outRed_->Rows) * static_cast<std::size_t>(outRed_->Columns), 0);
    } catch (const std::bad_alloc&) {
        return kAllocationFailed;
    }
    return 0;
}

void RGBMoireFilter002::ParameterExit()
{
    std::vector<unsigned short>().swap(classMap_);
}

int RGBMoireFilter001::GruenKruemmung(long long site, long long step) const
{
    return (GreenIn(site - step) + GreenIn(site + step)) / 2 - GreenIn(site);
}

int RGBMoireFilter001::Classify(long long s)
{
    straightClasses_.Clear();
    straightClasses_.InitKlassifizierung(straightSet_(GruenKruemmung(s, 1)));
    straightClasses_.AddKlassifizierung(straightSet_(GruenKruemmung(s, inRow_)));
    diagonalClasses_.Clear();
    diagonalClasses_.InitKlassifizierung(diagonalSet_(GruenKruemmung(s, inRow_ + 1)));
    diagonalClasses_.AddKlassifizierung(diagonalSet_(GruenKruemmung(s, inRow_ - 1)));
    int strength[3] = {};
    for (int i = 0; i < straightClasses_.Count; ++i)
        for (int j = 0; j < diagonalClasses_.Count; ++j) {
            const int rule = rules_[straightClasses_.Klasse[i] & 15][diagonalClasses_.Klasse[j] & 15];
            strength[rule] += (straightClasses_.Gewicht[i] * diagonalClasses_.Gewicht[j]) >> kBlendShift;
        }
    ruleOne_ = strength[1];
    return strength[2];
}

void RGBMoireFilter002::PixelKorrektur0(const Site& s, int a)
{
    const long long o = s.out;
    if (a > 0) {
        Map(o - 1) += 1;
        Map(o + 1) += 2;
        Map(o - outRow_) += 4;
        Map(o + outRow_) += 8;
        for (long long d : {-outRow_ - 1, -outRow_ + 1, outRow_ - 1, outRow_ + 1})
            Map(o + d) = static_cast<unsigned short>(Map(o + d) + a);
        const long long g = GreenIn(s.in);
        for (CI2Matrix* plane : {outRed_, outBlue_})
            plane->Pixels[o] = Clamp16(((kBlendScale - a) * plane->Pixels[o] + a * g) >> kBlendShift);
    }
    Map(o) = static_cast<unsigned short>(Map(o) + 4 * a);
}

namespace {

// Weighted green of a site from its own value and its four neighbours'.
long long SmoothedGreen(long long own, long long total, const long long w[4], const long long g[4], int shift)
{
    const long long v = own * (total - w[0] - w[1] - w[2] - w[3]) + w[0] * g[0] + w[1] * g[1] + w[2] * g[2] +
                        w[3] * g[3];
    return std::max(v, 0LL) >> shift;
}

}  // namespace

void RGBMoireFilter002::PixelKorrektur2(const Site& t)
{
    if (Map(t.out) == 0)
        return;
    const long long o = t.out;
    const long long i = t.in;
    const long long w[4] = {Map(o - 1), Map(o + 1), Map(o - outRow_), Map(o + outRow_)};
    const long long g[4] = {GreenIn(i - 1), GreenIn(i + 1), GreenIn(i - inRow_), GreenIn(i + inRow_)};
    outGreen_->Pixels[o] = Clamp16(SmoothedGreen(GreenIn(i), kGreenTotal, w, g, kGreenShift));
    Map(o) = 0;
}

int RGBMoireFilter002::FarbKorrelation3(long long pixel, const unsigned short* colour, long long step) const
{
    const unsigned short* G = outGreen_->Pixels;
    const float g0 = G[pixel];
    const float gm = G[pixel - step];
    const float gp = G[pixel + step];
    const float cm = colour[pixel - step];
    const float cp = colour[pixel + step];
    float estimate = 0;
    if (gp == gm) {
        estimate = gm > 0 ? gm + (cp + cm - 2 * gm) * g0 / (2 * gm) : (cp + cm) / 2;
    } else {
        float r = 0;
        int k = 0;
        if (gm > 0) {
            r += (cm - gm) / gm;
            ++k;
        }
        if (gp > 0) {
            r += (cp - gp) / gp;
            ++k;
        }
        estimate = g0 + r * (g0 / static_cast<float>(k));
    }
    return std::clamp(darkroom::TruncateToInt(estimate), minValue_, std::max(minValue_, MaxGrau));
}

void RGBMoireFilter002::Reestimate(long long n, long long step1, long long step2)
{
    for (CI2Matrix* plane : {outRed_, outBlue_}) {
        const int v = step2 == 0 ? FarbKorrelation3(n, plane->Pixels, step1)
                                 : (FarbKorrelation3(n, plane->Pixels, step1) +
                                    FarbKorrelation3(n, plane->Pixels, step2)) >>
                                       1;
        plane->Pixels[n] = Clamp16(v);
    }
}

void RGBMoireFilter002::FarbKorrelation1(long long n, long long step)
{
    if (Map(n) >= kDoneMark)
        return;
    Reestimate(n, step, 0);
    Map(n) = kDoneMark;
}

void RGBMoireFilter002::FarbKorrelation2(long long n, long long step1, long long step2)
{
    if (Map(n) >= kDoneMark)
        return;
    Reestimate(n, step1, step2);
    Map(n) = kDoneMark;
}

void RGBMoireFilter002::PixelKorrektur1(const Site& s)
{
    if (Map(s.out) == 0)
        return;
    const long long o = s.out;
    const long long row = outRow_;
    FarbKorrelation2(o - row - 1, row + 1, row - 1);
    FarbKorrelation2(o + row + 1, row + 1, row - 1);
    FarbKorrelation2(o - row + 1, row - 1, row + 1);
    FarbKorrelation2(o + row - 1, row - 1, row + 1);
    FarbKorrelation1(o - row, row);
    FarbKorrelation1(o + row, row);
    FarbKorrelation1(o - 1, 1);
    FarbKorrelation1(o + 1, 1);
}

int RGBMoireFilter002::RunPasses(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                 CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue,
                                 std::initializer_list<PassStep> passes)
{
    const int code = Begin(region, red, green, blue, outRed, outGreen, outBlue);
    if (code != 0) {
        ParameterExit();
        return code;
    }
    CopyInputs();
    Label(1, "erstellen der Bildcopy");
    int step = 2;
    for (const PassStep& p : passes) {
        Pass(p.shrink, p.weight, [&](const Site& s) { p.cell(*this, s); });
        Label(step++, p.label);
    }
    ParameterExit();
    return 0;
}

int RGBMoireFilter002::Korrektur(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                 CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    return RunPasses(region, red, green, blue, outRed, outGreen, outBlue,
                     {{kPassBorder, 0, "Klassifikation",
                       [](RGBMoireFilter002& f, const Site& s) {
                           f.PixelKorrektur0(s, f.Classify(s.in));
                           const Site b = f.BlueOf(s);
                           f.PixelKorrektur0(b, f.Classify(b.in));
                       }},
                      {2 * kPassBorder, 0, "Gruenkorrektur",
                       [](RGBMoireFilter002& f, const Site& s) {
                           f.PixelKorrektur2(f.RightOf(s));
                           f.PixelKorrektur2(f.BelowOf(s));
                       }},
                      {3 * kPassBorder, 0, "Rot-Blau Korrektur", [](RGBMoireFilter002& f, const Site& s) {
                           f.PixelKorrektur1(s);
                           f.PixelKorrektur1(f.BlueOf(s));
                       }}});
}

int RGBMoireFilter001::GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image)
{
    if (!region || !darkroom::IsPlane(image))
        return kRefused;
    if (!Counting())
        return 1;
    long long rows = std::max(0, region->LastRow - region->FirstRow + 1);
    long long columns = std::max(0, region->LastColumn - region->FirstColumn + 1);
    rows -= rows % 2;
    columns -= columns % 2;
    long long total = 0;
    long long carry = 0;
    for (std::size_t k = 0; k < passWeights_.size(); ++k) {
        rows -= 2 * kPassBorder;
        columns -= 2 * kPassBorder;
        const long long w = passWeights_[k];
        const long long e = std::max(rows, 0LL) * std::max(columns, 0LL) + w * carry / passWeights_[0];
        total += e / w;
        carry = e % w;
    }
    return static_cast<int>(std::min(total + 1, 2147483647LL));
}

// --- 003 ---

RGBMoireFilter003::RGBMoireFilter003(int maxGrey) : RGBMoireFilter003(maxGrey, 0, {}) {}

RGBMoireFilter003::RGBMoireFilter003(int maxGrey, int firstInt, std::vector<int> passWeights)
    : RGBMoireFilter002(maxGrey, firstInt, std::move(passWeights))
{
}

namespace {

// Curvature outside the range of the two neighbours only.
int OutsideRange(int g, int u, int v)
{
    const int lo = std::min(u, v);
    const int hi = std::max(u, v);
    if (g < lo)
        return lo - g;
    if (g > hi)
        return hi - g;
    return 0;
}

}  // namespace

int RGBMoireFilter003::GruenKruemmung(long long site, long long step) const
{
    return OutsideRange(GreenIn(site), GreenIn(site - step), GreenIn(site + step));
}

void RGBMoireFilter003::PixelKorrektur1(const Site& s)
{
    if (Map(s.out) > 0 && Map(s.out) < kDoneMark)
        RGBMoireFilter002::PixelKorrektur1(s);
}

void RGBMoireFilter003::FarbKorrelation2(long long n, long long step1, long long step2)
{
    if (Map(n) < kDoneMark)
        Reestimate(n, step1, step2);
}

// --- 005 ---

RGBMoireFilter005::RGBMoireFilter005(int maxGrey) : RGBMoireFilter003(maxGrey) {}

void RGBMoireFilter005::PixelKorrektur0(const Site& s, int a)
{
    const long long o = s.out;
    if (a != 0) {
        for (long long d : {-outRow_ - 1, -outRow_, -outRow_ + 1, -1LL, 1LL, outRow_ - 1, outRow_, outRow_ + 1})
            Map(o + d) = static_cast<unsigned short>(Map(o + d) + a);
        const long long g = GreenIn(s.in);
        for (CI2Matrix* plane : {outBlue_, outRed_})
            plane->Pixels[o] = Clamp16((plane->Pixels[o] * (kBlendScale - a) + g * a) >> kBlendShift);
    }
    Map(o) = static_cast<unsigned short>(Map(o) + 4 * a);
}

void RGBMoireFilter005::PixelKorrektur2(const Site& t)
{
    const unsigned short mark = Map(t.out);
    RGBMoireFilter002::PixelKorrektur2(t);
    Map(t.out) = mark;
}

void RGBMoireFilter005::PixelKorrektur4(const Site& s)
{
    const long long o = s.out;
    if (Map(o) == 0)
        return;
    unsigned short* G = outGreen_->Pixels;
    const long long c = G[o] == 0 ? 1 : G[o];
    const long long w[4] = {Map(o - 1), Map(o + 1), Map(o - outRow_), Map(o + outRow_)};
    const long long g[4] = {G[o - 1], G[o + 1], G[o - outRow_], G[o + outRow_]};
    const long long corrected = SmoothedGreen(c, kColourGreenTotal, w, g, kColourGreenShift);
    G[o] = Clamp16(corrected);
    // Colours keep their ratio to green; stored limited to 16 bits.
    for (CI2Matrix* plane : {outBlue_, outRed_})
        plane->Pixels[o] = Clamp16(corrected * plane->Pixels[o] / c);
}

void RGBMoireFilter005::FarbKorrelation1(long long n, long long step)
{
    if (Map(n) >= kDoneMark)
        return;
    Reestimate(n, step, 0);
    Map(n) = static_cast<unsigned short>(Map(n) + kDoneMark);
}

void RGBMoireFilter005::FarbKorrelation2(long long n, long long step1, long long step2)
{
    if (Map(n) >= kDoneMark)
        return;
    Reestimate(n, step1, step2);
    Map(n) = static_cast<unsigned short>(Map(n) + kDoneMark);
}

namespace {

RGBMoireFilter005& Self005(RGBMoireFilter002& f)
{
    return static_cast<RGBMoireFilter005&>(f);
}

}  // namespace

int RGBMoireFilter005::Korrektur(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                 CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    return RunPasses(region, red, green, blue, outRed, outGreen, outBlue,
                     {{kPassBorder, 0, "Klassifikation",
                       [](RGBMoireFilter002& f, const Site& s) {
                           Self005(f).PixelKorrektur0(s, Self005(f).Classify(s.in));
                           const Site b = Self005(f).BlueOf(s);
                           Self005(f).PixelKorrektur0(b, Self005(f).Classify(b.in));
                       }},
                      {kPassBorder, 0, "Gruenkorrektur Gruenpixel",
                       [](RGBMoireFilter002& f, const Site& s) {
                           Self005(f).PixelKorrektur2(Self005(f).RightOf(s));
                           Self005(f).PixelKorrektur2(Self005(f).BelowOf(s));
                       }},
                      {2 * kPassBorder, 0, "Gruenkorrektur Farbpixel",
                       [](RGBMoireFilter002& f, const Site& s) {
                           Self005(f).PixelKorrektur4(s);
                           Self005(f).PixelKorrektur4(Self005(f).BlueOf(s));
                       }},
                      {3 * kPassBorder, 0, "Rot-Blau Korrektur", [](RGBMoireFilter002& f, const Site& s) {
                           Self005(f).PixelKorrektur1(s);
                           Self005(f).PixelKorrektur1(Self005(f).BlueOf(s));
                       }}});
}

// --- 006 and 007 ---

RGBMoireFilter006::RGBMoireFilter006(int maxGrey) : RGBMoireFilter006(maxGrey, 0) {}

RGBMoireFilter006::RGBMoireFilter006(int maxGrey, int firstInt)
    : RGBMoireFilter002(maxGrey, firstInt, kCountedWeights)
{
    areaLabels_ = true;
}

int RGBMoireFilter006::GruenKruemmung(long long site, long long step) const
{
    return OutsideRange(GreenIn(site), GreenIn(site - step), GreenIn(site + step));
}

void RGBMoireFilter006::PixelKlassifizierung0(const Site& s, int a)
{
    const long long o = s.out;
    if (a != 0)
        for (long long d : {-outRow_ - 1, -outRow_, -outRow_ + 1, -1LL, 1LL, outRow_ - 1, outRow_, outRow_ + 1})
            Map(o + d) = static_cast<unsigned short>(Map(o + d) + a);
    Map(o) = static_cast<unsigned short>(Map(o) + 4 * a);
}

namespace {

// Red and blue keep their shares of the pixel's sum when green becomes
// corrected: the shares in 1 / 16384, the new total from green's share.
void KeepShares(long long g, long long corrected, unsigned short& r, unsigned short& b, long long offset, int maxGrey)
{
    const long long n = (g + offset) + (r + offset) + (b + offset);
    if (n <= 0)
        return;
    const long long share = std::max((g + offset) * kShareScale / n, 1LL);
    const long long total = (corrected + offset) * kShareScale / share;
    const long long red = ((r + offset) * kShareScale / n) * total / kShareScale;
    const long long blue = ((b + offset) * kShareScale / n) * total / kShareScale;
    r = Clamp16(std::min<long long>(red, maxGrey));
    b = Clamp16(std::min<long long>(blue, maxGrey));
}

}  // namespace

void RGBMoireFilter006::GreenAtGreen(const Site& t)
{
    const long long o = t.out;
    if (Map(o) == 0)
        return;
    const long long i = t.in;
    const long long w[4] = {Map(o - 1), Map(o + 1), Map(o - outRow_), Map(o + outRow_)};
    const long long g[4] = {GreenIn(i - 1), GreenIn(i + 1), GreenIn(i - inRow_), GreenIn(i + inRow_)};
    const long long own = GreenIn(i);
    const long long corrected = SmoothedGreen(own, kGreenTotal, w, g, kGreenShift);
    outGreen_->Pixels[o] = Clamp16(corrected);
    KeepShares(own, corrected, outRed_->Pixels[o], outBlue_->Pixels[o], 8, MaxGrau);
}

void RGBMoireFilter006::GreenAtColour(const Site& s)
{
    const long long o = s.out;
    if (Map(o) == 0)
        return;
    unsigned short* G = outGreen_->Pixels;
    const long long own = G[o];
    const long long w[4] = {Map(o - 1), Map(o + 1), Map(o - outRow_), Map(o + outRow_)};
    const long long g[4] = {G[o - 1], G[o + 1], G[o - outRow_], G[o + outRow_]};
    const long long corrected = SmoothedGreen(std::max(own, 1LL), kColourGreenTotal, w, g, kColourGreenShift);
    G[o] = Clamp16(corrected);
    KeepShares(own, corrected, outRed_->Pixels[o], outBlue_->Pixels[o], 0, MaxGrau);
}

namespace {

RGBMoireFilter006& Self006(RGBMoireFilter002& f)
{
    return static_cast<RGBMoireFilter006&>(f);
}

}  // namespace

int RGBMoireFilter006::Korrektur(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                 CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    Zaehler.StartRun();
    return RunPasses(region, red, green, blue, outRed, outGreen, outBlue,
                     {{kPassBorder, 0, "Klassifikation",
                       [](RGBMoireFilter002& f, const Site& s) {
                           Self006(f).PixelKlassifizierung0(s, Self006(f).Classify(s.in));
                           const Site b = Self006(f).BlueOf(s);
                           Self006(f).PixelKlassifizierung0(b, Self006(f).Classify(b.in));
                       }},
                      {2 * kPassBorder, 1, "Gruenkorrektur",
                       [](RGBMoireFilter002& f, const Site& s) {
                           Self006(f).GreenAtGreen(Self006(f).RightOf(s));
                           Self006(f).GreenAtGreen(Self006(f).BelowOf(s));
                       }},
                      {3 * kPassBorder, 2, "Gruenkorrektur", [](RGBMoireFilter002& f, const Site& s) {
                           Self006(f).GreenAtColour(s);
                           Self006(f).GreenAtColour(Self006(f).BlueOf(s));
                       }}});
}

RGBMoireFilter007::RGBMoireFilter007(int maxGrey) : RGBMoireFilter006(maxGrey, 4) {}

int RGBMoireFilter007::GruenKruemmung(long long site, long long step) const
{
    const long long g = GreenIn(site);
    const long long u = GreenIn(site - step);
    const long long v = GreenIn(site + step);
    const long long lo = std::min(u, v);
    const long long hi = std::max(u, v);
    if (g < lo)
        return g == 0 ? 1000 : static_cast<int>(std::min((lo - g) * 1000 / g, 1000LL));
    if (g > hi)
        return static_cast<int>(std::max((hi - g) * 1000 / g, -1000LL));
    return 0;
}
