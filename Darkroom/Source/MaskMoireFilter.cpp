#include "MaskMoireFilter.h"

#include "AblaufUeberwachung.h"
#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "Chromaticity.h"
#include "ImageChecks.h"
#include "KastenFilter.h"
#include "MoireRunSteps.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

namespace {

constexpr int kWorkFailed = 2;
constexpr int kSizesDiffer = 8;
// The widest window: a window count of marks (at most 253 x 253) fits 16 bits.
constexpr long long kWidestLength = 126;
constexpr int kByteTop = 255;
constexpr int kWordTop = 65535;

// The mask as the run reads it: 16 or 8 bits, its own row stride.
struct MaskView
{
    const unsigned short* wide = nullptr;
    const unsigned char* narrow = nullptr;
    long long stride = 0;

    bool Present() const { return wide || narrow; }
    int At(long long y, long long x) const { return wide ? wide[y * stride + x] : narrow[y * stride + x]; }
};

MaskView ViewOf(const CI2Matrix* mask)
{
    MaskView v;
    if (mask && mask->Pixels) {
        v.wide = mask->Pixels;
        v.stride = mask->Columns;
    }
    return v;
}

MaskView ViewOf(const CI1Matrix* mask)
{
    MaskView v;
    if (mask && mask->Pixels) {
        v.narrow = mask->Pixels;
        v.stride = mask->Columns;
    }
    return v;
}

template <typename M>
std::size_t Bytes(const M* m)
{
    return static_cast<std::size_t>(darkroom::PixelCount(m)) * sizeof(*m->Pixels);
}

long long Limited(long long v, int top)
{
    return std::clamp(v, 0LL, static_cast<long long>(std::max(top, 0)));
}

// Three separate planes of 16 or 8 bits. The 16-bit form uses the caller's
// out planes as scratch (norm, r and b) until the copies overwrite them.
template <typename M>
struct PlaneForm
{
    using Pixel = std::remove_pointer_t<decltype(M::Pixels)>;
    static constexpr bool kWide = std::is_same_v<M, CI2Matrix>;
    static constexpr int kWorkPlanes = kWide ? 3 : 4;

    M* in[3];
    M* out[3];
    MaskView mask;
    int top;
    int rows;
    int columns;

    long long Index(long long y, long long x) const { return y * columns + x; }
    darkroom::RedBlue Chroma(long long y, long long x, long long k) const
    {
        const long long i = Index(y, x);
        return darkroom::ToChromaticity(in[0]->Pixels[i], in[1]->Pixels[i], in[2]->Pixels[i], k);
    }
    long long Green(long long y, long long x) const { return in[1]->Pixels[Index(y, x)]; }
    void Store(long long y, long long x, const darkroom::RedBlue& c) const
    {
        const long long i = Index(y, x);
        out[0]->Pixels[i] = static_cast<Pixel>(Limited(c.red, top));
        out[2]->Pixels[i] = static_cast<Pixel>(Limited(c.blue, top));
    }

    // 0, or 8 for a missing plane, a size that differs or shared pixels.
    template <typename Mask>
    int Check(const Mask* maskPlane) const
    {
        for (const M* p : {in[0], in[1], in[2], out[0], out[1], out[2]})
            if (!darkroom::IsPlane(p) || !darkroom::SameSize(p, in[0]))
                return kSizesDiffer;
        if (maskPlane && maskPlane->Pixels && !darkroom::SameSize(maskPlane, in[0]))
            return kSizesDiffer;
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 3; ++j) {
                // An 8-bit output may be its own channel's input; the 16-bit
                // outputs hold scratch while the inputs are still read.
                const bool own = !kWide && j == k && out[k]->Pixels == in[j]->Pixels;
                if (!own && darkroom::Overlaps(out[k], in[j]))
                    return kSizesDiffer;
                if (j > k && darkroom::Overlaps(out[k], out[j]))
                    return kSizesDiffer;
            }
            if (maskPlane && maskPlane->Pixels && darkroom::Overlaps(out[k]->Pixels, Bytes(out[k]), maskPlane->Pixels,
                                                                     Bytes(maskPlane)))
                return kSizesDiffer;
        }
        return 0;
    }

    template <typename StepFn>
    void CopyAll(StepFn&& step) const
    {
        for (int k = 0; k < 3; ++k) {
            SchnelleBildCopy(in[k], out[k]);
            step("Korrektur SchnelleBildCopy");
        }
    }
    template <typename StepFn>
    void CopyGreen(StepFn&& step) const
    {
        SchnelleBildCopy(in[1], out[1]);
        step("Korrektur SchnelleBildCopy");
    }
};

// Interleaved R, G, B bytes, width pixels a row. After the copy G is read
// from the output, so that input and output may be one buffer.
struct InterleavedForm
{
    static constexpr int kWorkPlanes = 4;

    CI1Matrix* in;
    CI1Matrix* out;
    MaskView mask;
    int top;
    int rows;
    int columns;

    darkroom::RedBlue Chroma(long long y, long long x, long long k) const
    {
        const unsigned char* p = in->Pixels + y * in->Columns + 3 * x;
        return darkroom::ToChromaticity(p[0], p[1], p[2], k);
    }
    long long Green(long long y, long long x) const { return out->Pixels[y * out->Columns + 3 * x + 1]; }
    void Store(long long y, long long x, const darkroom::RedBlue& c) const
    {
        unsigned char* p = out->Pixels + y * out->Columns + 3 * x;
        p[0] = static_cast<unsigned char>(Limited(c.red, top));
        p[2] = static_cast<unsigned char>(Limited(c.blue, top));
    }

    int Check(const CI1Matrix* maskPlane) const
    {
        if (columns < 0 || !darkroom::IsPlane(in) || !darkroom::IsPlane(out) || out->Rows != in->Rows ||
            in->Columns < 3LL * columns || out->Columns < 3LL * columns)
            return kSizesDiffer;
        const bool same = in->Pixels == out->Pixels && in->Columns == out->Columns;
        if (!same && darkroom::Overlaps(in, out))
            return kSizesDiffer;
        if (maskPlane && maskPlane->Pixels &&
            (maskPlane->Rows != rows || maskPlane->Columns < columns || darkroom::Overlaps(maskPlane, out)))
            return kSizesDiffer;
        return 0;
    }

    // Nothing for one shared buffer, one block when the strides agree,
    // else per row the shorter stride's bytes.
    void CopyRGBinRGBout() const
    {
        if (in->Pixels == out->Pixels || rows == 0)
            return;
        if (in->Columns == out->Columns) {
            std::memcpy(out->Pixels, in->Pixels, static_cast<std::size_t>(darkroom::PixelCount(in)));
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(std::min(in->Columns, out->Columns));
        for (long long y = 0; y < rows; ++y)
            std::memcpy(out->Pixels + y * out->Columns, in->Pixels + y * in->Columns, bytes);
    }
    template <typename StepFn>
    void CopyAll(StepFn&& step) const
    {
        CopyRGBinRGBout();
        step("Korrektur CopyRGBinRGBout");
    }
    template <typename StepFn>
    void CopyGreen(StepFn&& step) const
    {
        CopyAll(step);
    }
};

}  // namespace

// The work planes A, B, C and D of a run, freed when the run ends.
struct MaskMoireFilter000::Work
{
    std::vector<unsigned short> pixels[4];
    CI2Matrix plane[4];

    // 0, or 2 when the memory cannot be had.
    int Allocate(int count, int rows, int columns)
    {
        try {
            for (int k = 0; k < count; ++k) {
                pixels[k].assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0);
                plane[k].Init(rows, columns, pixels[k].data());
            }
        } catch (const std::bad_alloc&) {
            return kWorkFailed;
        }
        return 0;
    }
};

MaskMoireFilter000::MaskMoireFilter000()
    : MemberAlgorithm({{0, 10, 1, kNoLimit}, {1, 20, 1, kNoLimit}}, {}, true),
      rows_(0),
      columns_(0),
      entry_(0),
      length_(10),
      threshold_(20)
{
}

MaskMoireFilter000::~MaskMoireFilter000() = default;

int MaskMoireFilter000::GetMaxSendCount(CBereich_Offset*, CI2Matrix* plane)
{
    return plane ? plane->Rows * kUnitsPerRow : 0;
}

int MaskMoireFilter000::GetMaxSendCount(CBereich_Offset*, CI1Matrix* plane)
{
    return plane ? plane->Rows * kUnitsPerRow : 0;
}

int MaskMoireFilter000::UpdateZeitTabelle(const char* label)
{
    darkroom::AddRunStep(GetZeitTabelle(), entry_, label, rows_, columns_);
    return 1;
}

void MaskMoireFilter000::Step(const char* label)
{
    UpdateZeitTabelle(label);
    if (Monitor)
        Monitor->UpdatePixelCounter(
            static_cast<int>(std::min<long long>(static_cast<long long>(rows_) * columns_, INT_MAX)));
}

int MaskMoireFilter000::FittedLength(int rows, int columns)
{
    int ints[2] = {};
    GetParameter(ints, nullptr);
    long long length = ints[0];
    if (columns - 2LL < 2 * length + 1)
        length = (columns - 3LL) / 2;
    if (rows - 2LL < 2 * length + 1)
        length = (rows - 3LL) / 2;
    if (2 * length + 1 > 254)
        length = kWidestLength;
    threshold_ = ints[1];
    return static_cast<int>(length);
}

template <typename Form>
void MaskMoireFilter000::Reduced(Form& form, Work& work)
{
    // Scratch: the 16-bit form keeps norm, r and b in the caller's out
    // planes; the others in work planes (b over the marks, no longer needed).
    CI2Matrix* marks = &work.plane[2];
    CI2Matrix* norm = &work.plane[3];
    CI2Matrix* r = &work.plane[1];
    CI2Matrix* b = &work.plane[2];
    if constexpr (std::is_same_v<Form, PlaneForm<CI2Matrix>>) {
        norm = form.out[1];
        r = form.out[0];
        b = form.out[2];
    }
    CI2Matrix* meanR = &work.plane[0];
    CI2Matrix* meanB = &work.plane[1];
    const auto step = [this](const char* label) { Step(label); };
    const long long rows = form.rows;
    const long long columns = form.columns;
    const auto marked = [&](long long y, long long x) { return form.mask.At(y, x) > threshold_; };

    for (long long y = 0; y < rows; ++y)
        for (long long x = 0; x < columns; ++x)
            marks->Pixels[y * columns + x] = static_cast<unsigned short>(form.mask.At(y, x));
    Step(form.mask.wide ? "SchnelleBildCopy " : "Convert");
    for (long long i = 0; i < rows * columns; ++i)
        marks->Pixels[i] = marks->Pixels[i] > threshold_ ? 1 : 0;
    Step(darkroom::StepLabel("Digitalisierung MarkierSwl = ", threshold_).text);

    KastenFilter001 sum;
    sum.Ueberwachung = Monitor;
    sum.KastenMittelung(length_, marks, norm);
    Step(darkroom::StepLabel("Normierungsfaktoren FilterLen = ", length_).text);

    for (long long y = 0; y < rows; ++y)
        for (long long x = 0; x < columns; ++x) {
            const darkroom::RedBlue c = marked(y, x) ? form.Chroma(y, x, kColMax) : darkroom::RedBlue{0, 0};
            r->Pixels[y * columns + x] = static_cast<unsigned short>(c.red);
            b->Pixels[y * columns + x] = static_cast<unsigned short>(c.blue);
        }
    Step(darkroom::StepLabel("Farb_TonReduziert  ColMax = ", kColMax).text);

    KastenFilter003 red;
    red.Ueberwachung = Monitor;
    red.KastenMittelung(length_, r, meanR, norm);
    Step(darkroom::StepLabel("KastenFilterKrt Rot FilterLen = ", length_).text);
    KastenFilter003 blue;
    blue.Ueberwachung = Monitor;
    blue.KastenMittelung(length_, b, meanB, norm);
    Step(darkroom::StepLabel("KastenFilterKrt Blau FilterLen = ", length_).text);

    form.CopyAll(step);

    for (long long y = 0; y < rows; ++y)
        for (long long x = 0; x < columns; ++x)
            if (marked(y, x))
                form.Store(y, x,
                           darkroom::FromChromaticity(meanR->Pixels[y * columns + x], meanB->Pixels[y * columns + x],
                                                      form.Green(y, x), kColMax));
    Step(darkroom::StepLabel("Farb_TonReduziertInver  ColMax = ", kColMax).text);
}

template <typename Form>
void MaskMoireFilter000::Complete(Form& form, Work& work)
{
    CI2Matrix* r = &work.plane[2];
    CI2Matrix* b = &work.plane[3];
    if constexpr (std::is_same_v<Form, PlaneForm<CI2Matrix>>) {
        r = form.out[0];
        b = form.out[2];
    }
    CI2Matrix* meanR = &work.plane[0];
    CI2Matrix* meanB = &work.plane[1];
    const long long rows = form.rows;
    const long long columns = form.columns;

    for (long long y = 0; y < rows; ++y)
        for (long long x = 0; x < columns; ++x) {
            const darkroom::RedBlue c = form.Chroma(y, x, kColMax);
            r->Pixels[y * columns + x] = static_cast<unsigned short>(c.red);
            b->Pixels[y * columns + x] = static_cast<unsigned short>(c.blue);
        }
    Step(darkroom::StepLabel("Farb_TonKomplett  ColMax = ", kColMax).text);

    KastenFilter000 red;
    red.Ueberwachung = Monitor;
    red.KastenMittelung(length_, r, meanR);
    Step(darkroom::StepLabel("KastenFilterKrt Rot FilterLen = ", length_).text);
    KastenFilter000 blue;
    blue.Ueberwachung = Monitor;
    blue.KastenMittelung(length_, b, meanB);
    Step(darkroom::StepLabel("KastenFilterKrt Blau FilterLen = ", length_).text);

    form.CopyGreen([this](const char* label) { Step(label); });

    for (long long y = 0; y < rows; ++y)
        for (long long x = 0; x < columns; ++x)
            form.Store(y, x,
                       darkroom::FromChromaticity(meanR->Pixels[y * columns + x], meanB->Pixels[y * columns + x],
                                                  form.Green(y, x), kColMax));
    Step(darkroom::StepLabel("Farb_TonKomplettInvers  ColMax = ", kColMax).text);
}

template <typename Form>
int MaskMoireFilter000::Run(Form& form, bool masked)
{
    if (CTimeTable* table = GetZeitTabelle())
        table->Reset();
    entry_ = 0;
    rows_ = form.rows;
    columns_ = form.columns;
    UpdateZeitTabelle(masked ? "Start Sigma" : "Start Mask");
    length_ = FittedLength(form.rows, form.columns);
    Work work;
    const int code = work.Allocate(Form::kWorkPlanes, form.rows, form.columns);
    if (code != 0)
        return code;
    if (Monitor)
        Monitor->SetSendCountIntervall(form.columns);
    try {
        if (masked)
            Reduced(form, work);
        else
            Complete(form, work);
    } catch (int thrown) {
        return thrown;
    }
    return 0;
}

namespace {

template <typename M, typename Mask>
PlaneForm<M> MakePlaneForm(const Mask* mask, M* inRed, M* inGreen, M* inBlue, M* outRed, M* outGreen, M* outBlue,
                           int maxGrey)
{
    const int top = std::min(maxGrey, PlaneForm<M>::kWide ? kWordTop : kByteTop);
    PlaneForm<M> form{{inRed, inGreen, inBlue}, {outRed, outGreen, outBlue}, ViewOf(mask), top, 0, 0};
    if (inRed) {
        form.rows = std::max(inRed->Rows, 0);
        form.columns = std::max(inRed->Columns, 0);
    }
    return form;
}

}  // namespace

template <typename Mask, typename M>
int MaskMoireFilter000::RunPlanes(const Mask* mask, M* inRed, M* inGreen, M* inBlue, M* outRed, M* outGreen,
                                  M* outBlue)
{
    auto form = MakePlaneForm(mask, inRed, inGreen, inBlue, outRed, outGreen, outBlue, MaxGrau);
    if (form.Check(mask) != 0)
        return kSizesDiffer;
    return Run(form, form.mask.Present());
}

int MaskMoireFilter000::Korrektur(CI2Matrix* mask, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                                  CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    return RunPlanes(mask, inRed, inGreen, inBlue, outRed, outGreen, outBlue);
}

int MaskMoireFilter000::Korrektur(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                                  CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    return Korrektur(static_cast<CI2Matrix*>(nullptr), inRed, inGreen, inBlue, outRed, outGreen, outBlue);
}

int MaskMoireFilter000::Korrektur(CI1Matrix* mask, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                                  CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    return RunPlanes(mask, inRed, inGreen, inBlue, outRed, outGreen, outBlue);
}

int MaskMoireFilter000::Korrektur(CI1Matrix* mask, CI1Matrix* inRed, CI1Matrix* inGreen, CI1Matrix* inBlue,
                                  CI1Matrix* outRed, CI1Matrix* outGreen, CI1Matrix* outBlue)
{
    return RunPlanes(mask, inRed, inGreen, inBlue, outRed, outGreen, outBlue);
}

int MaskMoireFilter000::Korrektur(CI1Matrix* inRed, CI1Matrix* inGreen, CI1Matrix* inBlue, CI1Matrix* outRed,
                                  CI1Matrix* outGreen, CI1Matrix* outBlue)
{
    return Korrektur(static_cast<CI1Matrix*>(nullptr), inRed, inGreen, inBlue, outRed, outGreen, outBlue);
}

int MaskMoireFilter000::Korrektur(int width, CI1Matrix* mask, CI1Matrix* rgbIn, CI1Matrix* rgbOut)
{
    InterleavedForm form{rgbIn, rgbOut, ViewOf(mask), std::min(MaxGrau, kByteTop), 0, width};
    if (rgbIn)
        form.rows = std::max(rgbIn->Rows, 0);
    if (form.Check(mask) != 0)
        return kSizesDiffer;
    return Run(form, form.mask.Present());
}

int MaskMoireFilter000::Korrektur(int width, CI1Matrix* rgbIn, CI1Matrix* rgbOut)
{
    return Korrektur(width, nullptr, rgbIn, rgbOut);
}
