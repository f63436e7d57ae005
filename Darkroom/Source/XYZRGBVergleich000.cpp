#include "XYZRGBVergleich000.h"

#include "DMatrizen001.h"
#include "FarbTransformation000.h"
#include "HalmoFarbtransformationsInterface.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLargest = 16383;
constexpr double kInverseTolerance = 0.001;
constexpr int kInverseIterations = 1000;

int Painted(double v)
{
    return std::clamp(darkroom::TruncateToInt(v), 0, kLargest);
}

RGBIntTripel PaintedColour(const double v[3])
{
    return RGBIntTripel(Painted(v[0]), Painted(v[1]), Painted(v[2]));
}

void Times(const DMatrix& m, const double in[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = m.Elements[3 * i] * in[0] + m.Elements[3 * i + 1] * in[1] + m.Elements[3 * i + 2] * in[2];
}

bool Is3x3(const DMatrix* m)
{
    return m && m->Elements && m->Rows == 3 && m->Columns == 3;
}

// product = a b when a is 3 x 3 and b has 3 rows.
bool Product(DMatrix* a, DMatrix* b, DMatrix& product)
{
    if (!Is3x3(a) || !b || !b->Elements || b->Rows != 3)
        return false;
    product.Create(3, b->Columns);
    return MatrixMultiplikation(a, b, &product) == 1;
}

void AddDifference(CIE_LabVektor* out, const double reference[3], const double fit[3], CIE_XYZ* white)
{
    if (!out)
        return;
    CIE_Lab r, f;
    r.XYZInit(reference[0], reference[1], reference[2], white);
    f.XYZInit(fit[0], fit[1], fit[2], white);
    out->AddLab(r.L - f.L, r.a - f.a, r.b - f.b);
}

void Values(FarbTripelVektor* v, int k, double out[3])
{
    const FarbTripel* t = v->GetElement(k);
    for (int i = 0; i < 3; ++i)
        out[i] = t ? t->Values[i] : 0.0;
}

}  // namespace

RGBIntTripel::RGBIntTripel(int r, int g, int b) : R(r), G(g), B(b) {}

RGBIntTripel::~RGBIntTripel() = default;

int RGBIntTripel::Set(int r, int g, int b)
{
    R = r;
    G = g;
    B = b;
    return 1;
}

int SetRectInI2MatrixAufWert(CBereich* rect, CI2Matrix* plane, int value)
{
    if (!rect || !darkroom::IsPlane(plane) || darkroom::PixelCount(plane) == 0)
        return 1;
    int firstColumn = std::max(rect->FirstColumn, 0);
    const int lastColumn = std::min(rect->LastColumn, plane->Columns - 1);
    int firstRow = std::max(rect->FirstRow, 0);
    const int lastRow = std::min(rect->LastRow, plane->Rows - 1);
    if (lastColumn < 0 || lastRow < 0)
        return 1;
    firstColumn = std::min(firstColumn, lastColumn);
    firstRow = std::min(firstRow, lastRow);
    const unsigned short v = static_cast<unsigned short>(value);
    for (int r = firstRow; r <= lastRow; ++r)
        std::fill(darkroom::RowOf(plane, r) + firstColumn, darkroom::RowOf(plane, r) + lastColumn + 1, v);
    return 1;
}

XYZRGBVergleich000::XYZRGBVergleich000(int rows, int columns)
    : planeR(nullptr), planeG(nullptr), planeB(nullptr), background(0, 0, 0), patchRows(rows),
      patchColumns(columns), imageWidth(1000), imageHeight(600), patchWidth(0), patchHeight(0), marginX(4),
      marginY(4), halves(2)
{
    Sizes();
}

XYZRGBVergleich000::~XYZRGBVergleich000() = default;

void XYZRGBVergleich000::Sizes()
{
    // A grid without rows or columns paints nothing; its sizes stay defined.
    patchWidth = imageWidth / std::max(patchColumns, 1);
    patchHeight = imageHeight / std::max(patchRows, 1);
}

int XYZRGBVergleich000::Init(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    planeR = red;
    planeG = green;
    planeB = blue;
    if (red) {
        imageWidth = red->Columns;
        imageHeight = red->Rows;
    }
    Sizes();
    return 1;
}

bool XYZRGBVergleich000::Ready() const
{
    return darkroom::IsPlane(planeR) && darkroom::IsPlane(planeG) && darkroom::IsPlane(planeB) &&
           planeG->Rows == planeR->Rows && planeB->Rows == planeR->Rows && planeG->Columns == planeR->Columns &&
           planeB->Columns == planeR->Columns;
}

int XYZRGBVergleich000::FarbfeldMalen(int row, int column, RGBIntTripel* upper, RGBIntTripel* lower)
{
    if (!upper || !lower || !Ready())
        return 1;
    const int x0 = column * patchWidth;
    const int y0 = row * patchHeight;
    const int h = (patchHeight - 2 * marginY) / halves;
    const int w = patchWidth - 2 * marginX;
    const int h2 = h / 2;
    const int w3 = w / 3;
    auto fill = [&](int firstRow, int firstColumn, int lastRow, int lastColumn, const RGBIntTripel& c) {
        CBereich rect;
        rect.Init(firstColumn, firstRow, lastColumn, lastRow);
        SetRectInI2MatrixAufWert(&rect, planeR, c.R);
        SetRectInI2MatrixAufWert(&rect, planeG, c.G);
        SetRectInI2MatrixAufWert(&rect, planeB, c.B);
    };
    const int left = x0 + marginX;
    const int top = y0 + marginY;
    fill(y0, x0, y0 + patchHeight - 1, x0 + patchWidth - 1, background);
    fill(top, left, top + h, left + w, *upper);
    fill(top + h, left, top + 2 * h, left + w, *lower);
    fill(top + h2, left + w3, top + 2 * h2, left + 2 * w3, *lower);
    fill(top + h, left + w3, top + h + h2, left + 2 * w3, *upper);
    return 1;
}

namespace {

// Every variant walks the grid column by column with a running patch index.
template <typename Patch>
void Walk(XYZRGBVergleich000& chart, Patch patch, int rows, int columns)
{
    for (int c = 0, k = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r, ++k) {
            RGBIntTripel upper, lower;
            patch(k, upper, lower);
            chart.FarbfeldMalen(r, c, &upper, &lower);
        }
}

template <typename Patch>
void Walk(XYZRGBVergleich000& chart, Patch patch)
{
    Walk(chart, patch, chart.patchRows, chart.patchColumns);
}

void Empty(CIE_LabVektor* out)
{
    if (out)
        out->Count = 0;
}

}  // namespace

int XYZRGBVergleich000::FarbvergleichsTafel(FarbTripelVektor* colours)
{
    if (!colours)
        return -1;
    Walk(*this, [&](int k, RGBIntTripel& upper, RGBIntTripel& lower) {
        double v[3];
        Values(colours, k, v);
        upper = lower = PaintedColour(v);
    });
    return 1;
}

int XYZRGBVergleich000::FarbvergleichsTafel(FarbTripelVektor* ref, RGBErweiterungVektor* terms, DMatrix* C,
                                            DMatrix* M)
{
    return FarbvergleichsTafel(ref, terms, C, M, nullptr, nullptr);
}

int XYZRGBVergleich000::FarbvergleichsTafel(FarbTripelVektor* ref, RGBErweiterungVektor* terms, DMatrix* C,
                                            DMatrix* M, CIE_XYZ* white, CIE_LabVektor* out)
{
    DMatrix mc(3, 3);
    if (!ref || !terms || !Product(M, C, mc) || UsableTermCount(terms) != C->Columns)
        return -1;
    Empty(out);
    const int m = C->Columns;
    Walk(*this, [&](int k, RGBIntTripel& upper, RGBIntTripel& lower) {
        double reference[3], shown[3], fitted[3] = {0, 0, 0}, painted[3] = {0, 0, 0};
        Values(ref, k, reference);
        Times(*M, reference, shown);
        const RGBErweiterung000* t = terms->GetRGBErweiterung(k);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < m && j < t->length; ++j) {
                fitted[i] += C->Elements[i * m + j] * t->terms[j];
                painted[i] += mc.Elements[i * m + j] * t->terms[j];
            }
        upper = PaintedColour(shown);
        lower = PaintedColour(painted);
        if (white)
            AddDifference(out, reference, fitted, white);
    });
    return 1;
}

int XYZRGBVergleich000::FarbvergleichsTafel(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBErweiterung001* ext,
                                            DMatrix* C, DMatrix* M, CIE_XYZ* white, CIE_LabVektor* out)
{
    DMatrix mc(3, 3);
    FarbTransformation000 fit, shown;
    if (!ref || !rgb || !ext || !white || !Product(M, C, mc) || fit.Init(C, ext) != 1 || shown.Init(&mc, ext) != 1)
        return -1;
    Empty(out);
    Walk(*this, [&](int k, RGBIntTripel& upper, RGBIntTripel& lower) {
        double reference[3], top[3], colour[3], bottom[3], fitted[3];
        Values(ref, k, reference);
        Times(*M, reference, top);
        Values(rgb, k, colour);
        shown.Transformation(colour[0], colour[1], colour[2], bottom);
        fit.Transformation(colour[0], colour[1], colour[2], fitted);
        upper = PaintedColour(top);
        lower = PaintedColour(bottom);
        AddDifference(out, reference, fitted, white);
    });
    return 1;
}

namespace {

// The 240-patch chart of the chromaticity models: M ref_k over M times the
// XYZ of rgb_k through the chromaticity matrix.
int CompareChromaticity(XYZRGBVergleich000& chart, FarbTripelVektor* ref, Sensor_RGBVektor* rgb,
                        RGBrgbErweiterung000* ext, DMatrix* C, DMatrix* M, bool sumForm)
{
    constexpr int kRows = 12;
    constexpr int kColumns = 20;
    double probe[3];
    if (!ref || !rgb || !ext || !C || !Is3x3(M) ||
        (sumForm ? ext->ComputeXYZ1(0, 0, 0, C, probe[0], probe[1], probe[2])
                 : ext->ComputeXYZ(0, 0, 0, C, probe[0], probe[1], probe[2])) != 1)
        return -1;
    Walk(
        chart,
        [&](int k, RGBIntTripel& upper, RGBIntTripel& lower) {
            double reference[3], top[3], colour[3], xyz[3], bottom[3];
            Values(ref, k, reference);
            Times(*M, reference, top);
            Values(rgb, k, colour);
            if (sumForm)
                ext->ComputeXYZ1(colour[0], colour[1], colour[2], C, xyz[0], xyz[1], xyz[2]);
            else
                ext->ComputeXYZ(colour[0], colour[1], colour[2], C, xyz[0], xyz[1], xyz[2]);
            Times(*M, xyz, bottom);
            upper = PaintedColour(top);
            lower = PaintedColour(bottom);
        },
        kRows, kColumns);
    return 1;
}

}  // namespace

int XYZRGBVergleich000::FarbvergleichsTafel(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext,
                                            DMatrix* C, DMatrix* M)
{
    return CompareChromaticity(*this, ref, rgb, ext, C, M, false);
}

int XYZRGBVergleich000::FarbvergleichsTafel1(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext,
                                             DMatrix* C, DMatrix* M)
{
    return CompareChromaticity(*this, ref, rgb, ext, C, M, true);
}

namespace {

enum class WhiteFrom
{
    Fit,
    Reference
};

int CompareThroughTerms(XYZRGBVergleich000& chart, FarbTripelVektor* ref, Sensor_RGBVektor* rgb,
                        RGBErweiterung001* ext, DMatrix* C, DMatrix* M, DMatrix* W, int whiteIndex,
                        CIE_LabVektor* out, WhiteFrom from)
{
    DMatrix mc(3, 3), mw(3, 3);
    FarbTransformation000 fit, shown;
    if (!ref || !rgb || !ext || !Is3x3(W) || !Product(M, C, mc) || !Product(M, W, mw) || fit.Init(C, ext) != 1 ||
        shown.Init(&mc, ext) != 1)
        return -1;
    double w[3], white3[3];
    if (from == WhiteFrom::Fit) {
        Values(rgb, whiteIndex, w);
        fit.Transformation(w[0], w[1], w[2], white3);
    } else {
        Values(ref, whiteIndex, w);
        Times(*W, w, white3);
    }
    CIE_XYZ white(white3[0], white3[1], white3[2]);
    Empty(out);
    Walk(chart, [&](int k, RGBIntTripel& upper, RGBIntTripel& lower) {
        double reference[3], balanced[3], top[3], colour[3], bottom[3], fitted[3];
        Values(ref, k, reference);
        Times(*W, reference, balanced);
        Times(mw, reference, top);
        Values(rgb, k, colour);
        shown.Transformation(colour[0], colour[1], colour[2], bottom);
        fit.Transformation(colour[0], colour[1], colour[2], fitted);
        upper = PaintedColour(top);
        lower = PaintedColour(bottom);
        AddDifference(out, balanced, fitted, &white);
    });
    return 1;
}

}  // namespace

int XYZRGBVergleich000::FarbvergleichsTafel(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBErweiterung001* ext,
                                            DMatrix* C, DMatrix* M, DMatrix* W, int whiteIndex, CIE_LabVektor* out)
{
    return CompareThroughTerms(*this, ref, rgb, ext, C, M, W, whiteIndex, out, WhiteFrom::Fit);
}

int XYZRGBVergleich000::FarbvergleichsTafelXYZ(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBErweiterung001* ext,
                                               DMatrix* C, DMatrix* M, DMatrix* W, int whiteIndex,
                                               CIE_LabVektor* out)
{
    return CompareThroughTerms(*this, ref, rgb, ext, C, M, W, whiteIndex, out, WhiteFrom::Reference);
}

int XYZRGBVergleich000::FarbvergleichsTafelB(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, DMatrix* B,
                                             int whiteIndex, CIE_LabVektor* out)
{
    DMatrix inverse(3, 3);
    if (!ref || !rgb || !Is3x3(B) || MInvers(B, &inverse, kInverseTolerance, kInverseIterations) == -4)
        return -1;
    double w[3], white3[3], referenceWhite[3];
    Values(rgb, whiteIndex, w);
    Times(inverse, w, white3);
    Values(ref, whiteIndex, referenceWhite);
    DMatrix d(3, 3), bd(3, 3);
    EinheitsMatrix(&d, 3);
    for (int i = 0; i < 3; ++i)
        d.Elements[4 * i] = white3[i] / referenceWhite[i];
    MatrixMultiplikation(B, &d, &bd);
    CIE_XYZ white(white3[0], white3[1], white3[2]);
    Empty(out);
    Walk(*this, [&](int k, RGBIntTripel& upper, RGBIntTripel& lower) {
        double reference[3], balanced[3], top[3], colour[3], fitted[3];
        Values(ref, k, reference);
        Times(d, reference, balanced);
        Times(bd, reference, top);
        Values(rgb, k, colour);
        Times(inverse, colour, fitted);
        upper = PaintedColour(top);
        lower = RGBIntTripel(darkroom::TruncateToInt(colour[0]), darkroom::TruncateToInt(colour[1]),
                             darkroom::TruncateToInt(colour[2]));
        AddDifference(out, balanced, fitted, &white);
    });
    return 1;
}

int XYZRGBVergleich000::FarbvergleichsTafel(CIE_XYZVektor* ref, Sensor_RGBVektor* rgb,
                                            HalmoFarbtransformationsInterface* t1,
                                            HalmoFarbtransformationsInterface* t2,
                                            HalmoFarbtransformationsInterface* t3,
                                            HalmoFarbtransformationsInterface* t4, int whiteIndex, CIE_LabVektor* out)
{
    if (!ref || !rgb || !t1 || !t2 || !t3 || !t4)
        return -1;
    auto through = [](HalmoFarbtransformationsInterface* t, const double in[3], double out3[3]) {
        out3[0] = out3[1] = out3[2] = 0.0;
        t->Transformation(in[0], in[1], in[2], out3[0], out3[1], out3[2], 0);
    };
    double w[3], white3[3];
    Values(rgb, whiteIndex, w);
    through(t1, w, white3);
    CIE_XYZ white(white3[0], white3[1], white3[2]);
    Empty(out);
    Walk(*this, [&](int k, RGBIntTripel& upper, RGBIntTripel& lower) {
        double reference[3], balanced[3], top[3], colour[3], bottom[3], fitted[3];
        Values(ref, k, reference);
        through(t3, reference, balanced);
        through(t4, balanced, top);
        Values(rgb, k, colour);
        through(t2, colour, bottom);
        through(t1, colour, fitted);
        for (int i = 0; i < 3; ++i) {
            top[i] *= kLargest;
            bottom[i] *= kLargest;
        }
        upper = PaintedColour(top);
        lower = PaintedColour(bottom);
        AddDifference(out, balanced, fitted, &white);
    });
    return 1;
}

namespace {

bool SquarePlanes(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return darkroom::IsPlane(red) && darkroom::IsPlane(green) && darkroom::IsPlane(blue) &&
           red->Rows == red->Columns && green->Rows == red->Rows && blue->Rows == red->Rows &&
           green->Columns == red->Columns && blue->Columns == red->Columns;
}

// The steps s is multiplied by in pattern 0 ... 3 at (i, j), last the last
// row and column index.
void PatternSteps(int pattern, long long i, long long j, long long last, long long out[3])
{
    switch (pattern) {
    case 0:
        out[0] = j;
        out[1] = last - i;
        out[2] = (i - j + 1) / 2 + last / 2;
        break;
    case 1:
        out[0] = j;
        out[1] = last - i;
        out[2] = std::min(i, last - j);
        break;
    case 2:
        out[0] = j;
        out[1] = std::min(i, last - j);
        out[2] = last - i;
        break;
    default:
        out[0] = std::min(i, last - j);
        out[1] = last - i;
        out[2] = j;
        break;
    }
}

void PaintPattern(CI2Matrix* const planes[3], int pattern, long long row, long long column, long long i,
                  long long j, long long last, long long a, long long s)
{
    long long steps[3];
    PatternSteps(pattern, i, j, last, steps);
    for (int p = 0; p < 3; ++p)
        darkroom::RowOf(planes[p], row)[column] = static_cast<unsigned short>(a + s * steps[p]);
}

int Pattern(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s, int pattern)
{
    if (!SquarePlanes(red, green, blue))
        return -1;
    CI2Matrix* const planes[3] = {red, green, blue};
    const int n = red->Columns;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            PaintPattern(planes, pattern, i, j, i, j, n - 1, a, s);
    return 1;
}

}  // namespace

int CreateRGBTestbild(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s)
{
    return Pattern(red, green, blue, a, s, 0);
}

int CreateRGBTestbild1(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s)
{
    return Pattern(red, green, blue, a, s, 1);
}

int CreateRGBTestbild2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s)
{
    return Pattern(red, green, blue, a, s, 2);
}

int CreateRGBTestbild3(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s)
{
    return Pattern(red, green, blue, a, s, 3);
}

int CreateRGBTestbild4(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s)
{
    if (!SquarePlanes(red, green, blue))
        return -1;
    CI2Matrix* const planes[3] = {red, green, blue};
    const int q = red->Columns / 2;
    const int e = q - 1;
    const long long level = static_cast<unsigned short>(a);
    const long long step = static_cast<unsigned short>(s);
    for (int i = 0; i < q; ++i)
        for (int j = 0; j < q; ++j) {
            PaintPattern(planes, 0, q - 1 - i, e - j, i, j, e, level, step);
            PaintPattern(planes, 1, q - 1 - i, q + j, i, j, e, level, step);
            PaintPattern(planes, 2, 2 * q - 1 - i, e - j, i, j, e, level, step);
            PaintPattern(planes, 3, q + i, q + j, i, j, e, level, step);
        }
    return 1;
}

int Create_rgb_Testbild(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a)
{
    if (!SquarePlanes(red, green, blue))
        return -1;
    CI2Matrix* const planes[3] = {red, green, blue};
    const int n = red->Columns;
    const double unit = 1.0 / (n + 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double f = (1 + std::min(i, j)) * unit;
            const double g = 1.0 - unit - std::max(i, j) * unit;
            const double value[3] = {f * a, g * a, (1.0 - f - g) * a};
            for (int p = 0; p < 3; ++p)
                darkroom::RowOf(planes[p], i)[j] = static_cast<unsigned short>(darkroom::TruncateToInt(value[p]));
        }
    return 1;
}

int Create_rgb_Testbild(Sensor_RGBVektor* v, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a)
{
    constexpr int kMarkHalf = 4;
    return Create_rgb_Testbild(v, 0, red, green, blue, a, kMarkHalf, 0, 0);
}

int Create_rgb_Testbild(Sensor_RGBVektor* v, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int half,
                        int strip, int level)
{
    constexpr int kChartWhite = 113;
    return Create_rgb_Testbild(v, kChartWhite, red, green, blue, a, half, strip, level);
}

int Create_rgb_Testbild(Sensor_RGBVektor* v, int index, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a,
                        int half, int strip, int level)
{
    if (!v || !darkroom::IsPlane(red) || !darkroom::IsPlane(green) || !darkroom::IsPlane(blue) || strip < 0 ||
        red->Rows != static_cast<long long>(red->Columns) + strip || green->Rows != red->Rows ||
        blue->Rows != red->Rows || green->Columns != red->Columns || blue->Columns != red->Columns)
        return -1;
    const int n = red->Columns;
    const double f = 1.0 / (n + 1);
    const double c = f;
    CI2Matrix* planes[3] = {red, green, blue};
    auto store = [&](int i, int j, const double value[3]) {
        for (int p = 0; p < 3; ++p)
            darkroom::RowOf(planes[p], i)[j] = static_cast<unsigned short>(darkroom::TruncateToInt(value[p]));
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double value[3] = {0, 0, 0};
            if (i >= j) {
                const double g = 1.0 - c - i * c;
                value[0] = (j + 1) * f * a;
                value[1] = g * a;
                value[2] = (1.0 - (j + 1) * f - g) * a;
            }
            store(i, j, value);
        }
    auto chromaticity = [](const FarbTripel* t, double out[3]) {
        const double sum = t->Values[0] + t->Values[1] + t->Values[2];
        for (int k = 0; k < 3; ++k)
            out[k] = sum != 0.0 ? t->Values[k] / sum : 0.0;
    };
    // Marks land at the mirror position in the black half, clipped to the
    // triangle's rows.
    for (int p = 0; p < v->Count; ++p) {
        double rgb[3];
        chromaticity(v->GetElement(p), rgb);
        int column = darkroom::TruncateToInt((rgb[0] - f) / f);
        int row = darkroom::TruncateToInt((1.0 - c - rgb[1]) / c);
        if (column < row)
            std::swap(column, row);
        const double value[3] = {rgb[0] * a, rgb[1] * a, rgb[2] * a};
        for (int i = std::max(row - half, 0); i < std::min(row + half, n); ++i)
            for (int j = std::max(column - half, 0); j < std::min(column + half, n); ++j)
                store(i, j, value);
    }
    double chosen[3] = {0, 0, 0};
    if (const FarbTripel* t = v->GetElement(index))
        chromaticity(t, chosen);
    const double most = std::max({chosen[0], chosen[1], chosen[2]});
    const double k = most > 0.0 && n > 0 ? level / (n * most) : 0.0;
    for (int i = n; i < n + strip; ++i)
        for (int j = 0; j < n; ++j) {
            const double value[3] = {chosen[0] * k * j, chosen[1] * k * j, chosen[2] * k * j};
            store(i, j, value);
        }
    return 1;
}
