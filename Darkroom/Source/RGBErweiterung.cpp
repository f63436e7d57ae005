#include "RGBErweiterung.h"

#include "RecordList.h"

#include <algorithm>
#include <cstddef>

namespace {

// Divisors of the term sets: exactly 0.0 becomes 1.0, every other value stays.
double Guarded(double v)
{
    return v == 0.0 ? 1.0 : v;
}

struct Chromaticity
{
    double s;
    double r;
    double g;
    double b;
};

Chromaticity ChromaticityOf(double R, double G, double B)
{
    const double s = Guarded(R + G + B);
    return {s, R / s, G / s, B / s};
}

// R, G, B, R·G/S, R·B/S, G·B/S: the start of sets 003, 004 and 005.
void MixedProducts(double R, double G, double B, double s, double* out)
{
    out[0] = R;
    out[1] = G;
    out[2] = B;
    out[3] = R * G / s;
    out[4] = R * B / s;
    out[5] = G * B / s;
}

// R²/D_R, G²/D_G, B²/D_B with the guarded pair sums.
void PairRatios(double R, double G, double B, double* out)
{
    out[0] = R * R / Guarded(G + B);
    out[1] = G * G / Guarded(R + B);
    out[2] = B * B / Guarded(R + G);
}

// R, G, B followed by the chromaticities raised to the powers 1 ... highest.
void ChromaticityPowers(double R, double G, double B, int highest, double* out)
{
    const Chromaticity c = ChromaticityOf(R, G, B);
    out[0] = R;
    out[1] = G;
    out[2] = B;
    double pr = c.r;
    double pg = c.g;
    double pb = c.b;
    for (int p = 1; p <= highest; ++p) {
        out[3 * p] = pr;
        out[3 * p + 1] = pg;
        out[3 * p + 2] = pb;
        pr *= c.r;
        pg *= c.g;
        pb *= c.b;
    }
}

// R, G, B followed by R·r^p, G·g^p, B·b^p for p = 1 ... highest.
void WeightedChromaticityPowers(double R, double G, double B, int highest, double* out)
{
    const Chromaticity c = ChromaticityOf(R, G, B);
    out[0] = R;
    out[1] = G;
    out[2] = B;
    double pr = R * c.r;
    double pg = G * c.g;
    double pb = B * c.b;
    for (int p = 1; p <= highest; ++p) {
        out[3 * p] = pr;
        out[3 * p + 1] = pg;
        out[3 * p + 2] = pb;
        pr *= c.r;
        pg *= c.g;
        pb *= c.b;
    }
}

// R, G, B, R², G², B².
void Squares(double R, double G, double B, double* out)
{
    out[0] = R;
    out[1] = G;
    out[2] = B;
    out[3] = R * R;
    out[4] = G * G;
    out[5] = B * B;
}

// R·G, R·B, G·B.
void Products(double R, double G, double B, double* out)
{
    out[0] = R * G;
    out[1] = R * B;
    out[2] = G * B;
}

} // namespace

RGBErweiterung000::RGBErweiterung000() : length(3), terms{}
{
}

RGBErweiterung000::~RGBErweiterung000() = default;

RGBErweiterung001::RGBErweiterung001()
{
    length = 0;
}

RGBErweiterung001::~RGBErweiterung001() = default;

int RGBErweiterung001::UpdateVektor(int r, int g, int b, DVektor* out)
{
    if (!out || !out->Elements || out->Count < length)
        return -1;
    return UpdateVektor(r, g, b, out->Elements);
}

int RGBErweiterung001::UpdateVektor(int r, int g, int b, double* out)
{
    return UpdateVektor(static_cast<double>(r), static_cast<double>(g), static_cast<double>(b), out);
}

int RGBErweiterung001::InitVektor(Sensor_RGB* rgb)
{
    if (!rgb)
        return -1;
    return UpdateVektor(rgb->R, rgb->G, rgb->B, terms);
}

RGBErweiterung002::RGBErweiterung002()
{
    length = 3;
}

int RGBErweiterung002::UpdateVektor(double r, double g, double b, double* out)
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    return 1;
}

RGBErweiterung003::RGBErweiterung003()
{
    length = 6;
}

int RGBErweiterung003::UpdateVektor(double r, double g, double b, double* out)
{
    MixedProducts(r, g, b, Guarded(r + g + b), out);
    return 1;
}

RGBErweiterung004::RGBErweiterung004()
{
    length = 9;
}

int RGBErweiterung004::UpdateVektor(double r, double g, double b, double* out)
{
    MixedProducts(r, g, b, Guarded(r + g + b), out);
    PairRatios(r, g, b, out + 6);
    return 1;
}

RGBErweiterung005::RGBErweiterung005()
{
    length = 16;
}

int RGBErweiterung005::UpdateVektor(double r, double g, double b, double* out)
{
    const double s = Guarded(r + g + b);
    MixedProducts(r, g, b, s, out);
    PairRatios(r, g, b, out + 6);
    // The raw channel in these divisors is deliberately not guarded.
    out[9] = r * g * b / (s * s);
    out[10] = r * r * g / (s * b);
    out[11] = r * r * b / (s * g);
    out[12] = r * g * g / (s * b);
    out[13] = g * g * b / (s * r);
    out[14] = r * b * b / (s * g);
    out[15] = g * b * b / (s * r);
    return 1;
}

RGBErweiterung006::RGBErweiterung006()
{
    length = 20;
}

int RGBErweiterung006::UpdateVektor(double r, double g, double b, double* out)
{
    Squares(r, g, b, out);
    Products(r, g, b, out + 6);
    out[9] = r * r * r;
    out[10] = g * g * g;
    out[11] = b * b * b;
    out[12] = r * r * g;
    out[13] = r * g * g;
    out[14] = r * b * b;
    out[15] = r * r * b;
    out[16] = g * g * b;
    out[17] = g * b * b;
    out[18] = r * g * b;
    out[19] = 1.0;
    return 1;
}

RGBErweiterung007::RGBErweiterung007()
{
    length = 6;
}

int RGBErweiterung007::UpdateVektor(double r, double g, double b, double* out)
{
    Squares(r, g, b, out);
    return 1;
}

RGBErweiterung008::RGBErweiterung008()
{
    length = 11;
}

int RGBErweiterung008::UpdateVektor(double r, double g, double b, double* out)
{
    Squares(r, g, b, out);
    Products(r, g, b, out + 6);
    out[9] = r * g * b;
    out[10] = 1.0;
    return 1;
}

RGBErweiterung009::RGBErweiterung009()
{
    length = 6;
}

int RGBErweiterung009::UpdateVektor(double r, double g, double b, double* out)
{
    ChromaticityPowers(r, g, b, 1, out);
    return 1;
}

RGBErweiterung010::RGBErweiterung010()
{
    length = 9;
}

int RGBErweiterung010::UpdateVektor(double r, double g, double b, double* out)
{
    ChromaticityPowers(r, g, b, 2, out);
    return 1;
}

RGBErweiterung011::RGBErweiterung011()
{
    length = 12;
}

int RGBErweiterung011::UpdateVektor(double r, double g, double b, double* out)
{
    ChromaticityPowers(r, g, b, 3, out);
    return 1;
}

RGBErweiterung012::RGBErweiterung012()
{
    length = 9;
}

int RGBErweiterung012::UpdateVektor(double r, double g, double b, double* out)
{
    WeightedChromaticityPowers(r, g, b, 2, out);
    return 1;
}

RGBErweiterung013::RGBErweiterung013()
{
    length = 12;
}

int RGBErweiterung013::UpdateVektor(double r, double g, double b, double* out)
{
    WeightedChromaticityPowers(r, g, b, 3, out);
    return 1;
}

RGBErweiterung014::RGBErweiterung014()
{
    length = 6;
}

int RGBErweiterung014::UpdateVektor(double r, double g, double b, double* out)
{
    WeightedChromaticityPowers(r, g, b, 1, out);
    return 1;
}

RGBErweiterung015::RGBErweiterung015()
{
    length = 6;
}

int RGBErweiterung015::UpdateVektor(double r, double g, double b, double* out)
{
    // The products are formed on the colour scaled by 1/256.
    const double rs = r / 256.0;
    const double gs = g / 256.0;
    const double bs = b / 256.0;
    const Chromaticity c = ChromaticityOf(rs, gs, bs);
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = rs * c.r;
    out[4] = gs * c.g;
    out[5] = bs * c.b;
    return 1;
}

RGBErweiterungVektor::RGBErweiterungVektor(int n) : capacity(0), count(0)
{
    Create(n);
}

RGBErweiterungVektor::~RGBErweiterungVektor() = default;

int RGBErweiterungVektor::Create(int n)
{
    return record_list::Resize(items, capacity, count, n);
}

int RGBErweiterungVektor::AddRGBErweiterung(int len, double* values)
{
    if (len < 0 || len > RGBErweiterung000::kMaxTerms || (len > 0 && !values))
        return -1;
    RGBErweiterung000& record = record_list::AppendSlot(items, capacity, count, kGrowth);
    record.length = len;
    std::copy(values, values + len, record.terms);
    return ++count;
}

int RGBErweiterungVektor::AddRGBErweiterung(RGBErweiterung000* record)
{
    if (!record)
        return -1;
    return AddRGBErweiterung(record->length, record->terms);
}

int RGBErweiterungVektor::GetRGBLen()
{
    const RGBErweiterung000* first = GetRGBErweiterung(0);
    return first ? first->length : 0;
}

RGBErweiterung000* RGBErweiterungVektor::GetRGBErweiterung(int i)
{
    return record_list::At(items, capacity, count, i);
}

int UsableTermCount(RGBErweiterungVektor* terms)
{
    if (!terms || !terms->GetRGBErweiterung(0))
        return 0;
    const int m = terms->GetRGBLen();
    return m >= 1 && m <= RGBErweiterung000::kMaxTerms ? m : 0;
}
