#include "CKameraVerzeichnungskorrektur000.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using darkroom::TruncateToInt;

namespace {

constexpr int kModelFiveCoefficients = 1;
// The four bilinear weights sum to 512 x 512 = 2^18.
constexpr int kWeightShift = 18;
constexpr std::uint64_t kWeightHalf = std::uint64_t{1} << (kWeightShift - 1);

std::size_t At(long long i)
{
    return static_cast<std::size_t>(i);
}

// The three planes of an image, in order.
struct Planes
{
    unsigned short* p[3];
};

Planes PlanesOf(const C3I2Matrizen* m)
{
    return {{m->Red, m->Green, m->Blue}};
}

bool SharesPixels(const C3I2Matrizen* input, const C3I2Matrizen* output)
{
    const std::size_t bytes = static_cast<std::size_t>(darkroom::PixelCount(input)) * sizeof(unsigned short);
    const std::size_t outBytes = static_cast<std::size_t>(darkroom::PixelCount(output)) * sizeof(unsigned short);
    for (unsigned short* in : PlanesOf(input).p)
        for (unsigned short* out : PlanesOf(output).p)
            if (darkroom::Overlaps(in, bytes, out, outBytes))
                return true;
    return false;
}

}  // namespace

CKameraVerzeichnungskorrektur000::CKameraVerzeichnungskorrektur000()
    : KameraMatrix{}, Modell(0), Koeffizienten{}, Breite(0), Hoehe(0), TabellenGueltig(false)
{
}

CKameraVerzeichnungskorrektur000::~CKameraVerzeichnungskorrektur000()
{
    FreeTables();
}

void CKameraVerzeichnungskorrektur000::FreeTables()
{
    for (CI2Matrix* table : {&QuellSpalte, &QuellZeile, &SpaltenBruch, &ZeilenBruch}) {
        table->Clear();
        table->Rows = 0;
        table->Columns = 0;
    }
}

int CKameraVerzeichnungskorrektur000::Set(double* cameraMatrix, int model, double* coefficients, int width,
                                          int height)
{
    if (!cameraMatrix || !coefficients || width < 0 || height < 0 || width > kMaxSize || height > kMaxSize)
        return kSizeMismatch;
    std::copy(cameraMatrix, cameraMatrix + 9, KameraMatrix);
    Modell = model;
    std::fill(Koeffizienten, Koeffizienten + 10, 0.0);
    std::copy(coefficients, coefficients + (model == kModelFiveCoefficients ? 5 : 4), Koeffizienten);
    Breite = width;
    Hoehe = height;
    TabellenGueltig = false;
    return 0;
}

int CKameraVerzeichnungskorrektur000::Get(double* cameraMatrix, int& model, double* coefficients, int& width,
                                          int& height)
{
    if (cameraMatrix)
        std::copy(KameraMatrix, KameraMatrix + 9, cameraMatrix);
    if (coefficients)
        std::copy(Koeffizienten, Koeffizienten + 10, coefficients);
    model = Modell;
    width = Breite;
    height = Hoehe;
    return 0;
}

int CKameraVerzeichnungskorrektur000::BerechneKMatrizen()
{
    FreeTables();
    TabellenGueltig = false;
    if (Breite == 0 || Hoehe == 0) {
        TabellenGueltig = true;
        return 0;
    }
    for (CI2Matrix* table : {&QuellSpalte, &QuellZeile, &SpaltenBruch, &ZeilenBruch})
        if (table->Create(Hoehe, Breite) != 0) {
            FreeTables();
            return 1;
        }
    const double fx = KameraMatrix[0];
    const double cx = KameraMatrix[2];
    const double fy = KameraMatrix[4];
    const double cy = KameraMatrix[5];
    const double* c = Koeffizienten;
    const bool five = Modell == kModelFiveCoefficients;
    const double k1 = c[0];
    const double k2 = c[1];
    const double k3 = five ? c[2] : 0.0;
    const double p1 = five ? c[3] : c[2];
    const double p2 = five ? c[4] : c[3];
    // The integer part limited to 0 ... last, the fraction measured from it
    // and limited to 0 ... 511 (0 left of or above the image, 511 past it).
    const auto split = [](double s, int last, unsigned short& whole, unsigned short& fraction) {
        const int w = std::clamp(TruncateToInt(s), 0, last);
        const int f = TruncateToInt((s - w) * kFractionOne);
        whole = static_cast<unsigned short>(w);
        fraction = static_cast<unsigned short>(std::clamp(f, 0, kFractionOne - 1));
    };
    for (int j = 0; j < Hoehe; ++j) {
        unsigned short* columnRow = darkroom::RowOf(&QuellSpalte, j);
        unsigned short* rowRow = darkroom::RowOf(&QuellZeile, j);
        unsigned short* columnFraction = darkroom::RowOf(&SpaltenBruch, j);
        unsigned short* rowFraction = darkroom::RowOf(&ZeilenBruch, j);
        const double y = (j - cy) / fy;
        for (int i = 0; i < Breite; ++i) {
            const double x = (i - cx) / fx;
            const double r2 = x * x + y * y;
            const double radial = 1 + r2 * (k1 + r2 * (k2 + k3 * r2));
            // The tangential terms take r^2 + x^2 and r^2 + y^2 as the
            // model is defined, not r^2 + 2x^2 and r^2 + 2y^2.
            const double xs = fx * (x * radial + 2 * p1 * x * y + p2 * (r2 + x * x)) + cx;
            const double ys = fy * (y * radial + p1 * (r2 + y * y) + 2 * p2 * x * y) + cy;
            split(xs, Breite - 1, columnRow[i], columnFraction[i]);
            split(ys, Hoehe - 1, rowRow[i], rowFraction[i]);
        }
    }
    TabellenGueltig = true;
    return 0;
}

int CKameraVerzeichnungskorrektur000::Korrektur(CI2Matrix* input, CI2Matrix* output)
{
    if (!TabellenGueltig)
        return kTablesInvalid;
    if (!darkroom::IsPlane(input) || !darkroom::IsPlane(output) || input->Rows != Hoehe ||
        input->Columns != Breite || !darkroom::SameSize(input, output) || darkroom::Overlaps(input, output))
        return kSizeMismatch;
    for (int j = 0; j < Hoehe; ++j) {
        const unsigned short* columns = darkroom::RowOf(&QuellSpalte, j);
        const unsigned short* rows = darkroom::RowOf(&QuellZeile, j);
        unsigned short* out = darkroom::RowOf(output, j);
        for (int i = 0; i < Breite; ++i)
            out[i] = input->Pixels[At(rows[i]) * At(Breite) + columns[i]];
    }
    return 0;
}

int CKameraVerzeichnungskorrektur000::CheckPlanes(const C3I2Matrizen* input, const C3I2Matrizen* output) const
{
    if (!darkroom::IsPlanes(input) || !darkroom::IsPlanes(output) || input->Rows != Hoehe ||
        input->Columns != Breite || !darkroom::SameSize(input, output) || SharesPixels(input, output))
        return kSizeMismatch;
    return TabellenGueltig ? 0 : kTablesInvalid;
}

int CKameraVerzeichnungskorrektur000::Korrektur(C3I2Matrizen* input, C3I2Matrizen* output)
{
    if (const int code = CheckPlanes(input, output))
        return code;
    const Planes in = PlanesOf(input);
    const Planes out = PlanesOf(output);
    for (int j = 0; j < Hoehe; ++j) {
        const unsigned short* columns = darkroom::RowOf(&QuellSpalte, j);
        const unsigned short* rows = darkroom::RowOf(&QuellZeile, j);
        const std::size_t row = At(j) * At(Breite);
        for (int i = 0; i < Breite; ++i) {
            const std::size_t source = At(rows[i]) * At(Breite) + columns[i];
            for (int p = 0; p < 3; ++p)
                out.p[p][row + At(i)] = in.p[p][source];
        }
    }
    return 0;
}

int CKameraVerzeichnungskorrektur000::KorrekturMD(C3I2Matrizen* input, C3I2Matrizen* output)
{
    if (const int code = CheckPlanes(input, output))
        return code;
    const Planes in = PlanesOf(input);
    const Planes out = PlanesOf(output);
    const int lastColumn = Breite - 1;
    const int lastRow = Hoehe - 1;
    for (int j = 0; j < Hoehe; ++j) {
        const unsigned short* columns = darkroom::RowOf(&QuellSpalte, j);
        const unsigned short* rows = darkroom::RowOf(&QuellZeile, j);
        const unsigned short* columnFractions = darkroom::RowOf(&SpaltenBruch, j);
        const unsigned short* rowFractions = darkroom::RowOf(&ZeilenBruch, j);
        const std::size_t row = At(j) * At(Breite);
        for (int i = 0; i < Breite; ++i) {
            const std::uint32_t fx = columnFractions[i];
            const std::uint32_t fy = rowFractions[i];
            const std::uint32_t gx = kFractionOne - fx;
            const std::uint32_t gy = kFractionOne - fy;
            const std::uint64_t w00 = gx * gy;
            const std::uint64_t w10 = fx * gy;
            const std::uint64_t w01 = gx * fy;
            const std::uint64_t w11 = fx * fy;
            const std::size_t p00 = At(rows[i]) * At(Breite) + columns[i];
            // The right and lower neighbours; the border pixel itself past
            // the last column or row.
            const std::size_t p10 = p00 + (columns[i] < lastColumn ? 1 : 0);
            const std::size_t down = rows[i] < lastRow ? At(Breite) : 0;
            const std::size_t p01 = p00 + down;
            const std::size_t p11 = p10 + down;
            for (int p = 0; p < 3; ++p) {
                const unsigned short* s = in.p[p];
                const std::uint64_t sum = w00 * s[p00] + w10 * s[p10] + w01 * s[p01] + w11 * s[p11];
                out.p[p][row + At(i)] = static_cast<unsigned short>((sum + kWeightHalf) >> kWeightShift);
            }
        }
    }
    return 0;
}

int CKameraVerzeichnungskorrektur000::Korrektur2(C3I2Matrizen* input, C3I2Matrizen* output)
{
    if (const int code = CheckPlanes(input, output))
        return code;
    const Planes in = PlanesOf(input);
    const Planes out = PlanesOf(output);
    // The source index of an output pixel.
    const auto source = [&](int j, int i) {
        return At(darkroom::RowOf(&QuellZeile, j)[i]) * At(Breite) + darkroom::RowOf(&QuellSpalte, j)[i];
    };
    for (int j = 0; j < Hoehe; ++j)
        for (int i = 0; i < Breite; ++i) {
            const std::size_t c = source(j, i);
            const std::size_t left = i > 0 ? source(j, i - 1) : c;
            const std::size_t right = i + 1 < Breite ? source(j, i + 1) : c;
            const std::size_t up = j > 0 ? source(j - 1, i) : c;
            const std::size_t down = j + 1 < Hoehe ? source(j + 1, i) : c;
            for (int p = 0; p < 3; ++p) {
                const unsigned short* s = in.p[p];
                const unsigned sum = 4u * s[c] + s[left] + s[right] + s[up] + s[down];
                out.p[p][At(j) * At(Breite) + At(i)] = static_cast<unsigned short>((sum + 4) >> 3);
            }
        }
    return 0;
}
