// The value descriptions of the camera manager: texts for aperture,
// exposure-time and sensitivity values, asked of the back plug-ins and of the
// body plug-in of the type first, then made from the manager's own tables.
#include "CCBackPlugIn.h"
#include "CCBackPlugInMgr.h"
#include "CCBodyPlugIn.h"
#include "CCCameraMgr.h"
#include "CCDebug.h"
#include "TKLogFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

using Fraction = TKURat32_t;

// A decimal number with at most one decimal, "." or "," as separator, in
// tenths.
constexpr UInt32 Tenths(std::string_view text)
{
    UInt32 value = 0;
    bool decimal = false;
    for (const char c : text) {
        if (c == '.' || c == ',') {
            decimal = true;
            continue;
        }
        value = value * 10 + UInt32(c - '0');
    }
    return decimal ? value : value * 10;
}

// "1/x": 1/x for a whole x from 9 up, else 10/(10x); "x": x/1 from 8 up,
// else (10x)/10.
constexpr Fraction ExposureFraction(std::string_view text)
{
    if (text.size() > 2 && text[0] == '1' && text[1] == '/') {
        const UInt32 tenths = Tenths(text.substr(2));
        return tenths >= 90 && tenths % 10 == 0 ? Fraction{1, tenths / 10} : Fraction{10, tenths};
    }
    const UInt32 tenths = Tenths(text);
    return tenths >= 80 ? Fraction{tenths / 10, 1} : Fraction{tenths, 10};
}

// "x,y" is (10x+y)/10, a whole x is x/1.
constexpr Fraction ApertureFraction(std::string_view text)
{
    const UInt32 tenths = Tenths(text);
    return text.find(',') != std::string_view::npos ? Fraction{tenths, 10} : Fraction{tenths / 10, 1};
}

template <std::size_t N, class Parse>
constexpr std::array<Fraction, N> Fractions(const std::array<const char*, N>& texts, Parse parse)
{
    std::array<Fraction, N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = parse(texts[i]);
    return values;
}

// 25 half-stop f-numbers from f/1 to f/64.
constexpr std::array<const char*, 25> cApertureDescName_1 = {
    "1", "1,2", "1,4", "1,7", "2", "2,5", "2,8", "3,4", "4", "4,8", "5,6", "6,8", "8",
    "9,5", "11", "13", "16", "19", "22", "27", "32", "38", "45", "54", "64"};
constexpr std::array<Fraction, 25> cAperture_1 = Fractions(cApertureDescName_1, ApertureFraction);

// 139 exposure times, ascending, in seconds.
constexpr std::array<const char*, 139> cExposureTimeDescName = {
    "1/2000", "1/1800", "1/1600", "1/1500", "1/1250", "1/1125", "1/1000", "1/900", "1/800", "1/720", "1/640",
    "1/560", "1/500", "1/450", "1/400", "1/360", "1/320", "1/280", "1/250", "1/220", "1/200", "1/180", "1/160",
    "1/140", "1/125", "1/110", "1/100", "1/90", "1/80", "1/70", "1/60", "1/55", "1/50", "1/45", "1/40", "1/35",
    "1/30", "1/28", "1/25", "1/22", "1/20", "1/17", "1/15", "1/14", "1/12", "1/11", "1/10", "1/9", "1/8", "1/7.1",
    "1/6.3", "1/5.6", "1/5", "1/4.5", "1/4", "1/3.6", "1/3.2", "1/2.8", "1/2.5", "1/2.2", "1/2", "1/1.8", "1/1.6",
    "1/1.4", "1/1.2", "1/1.1", "1", "1.2", "1.3", "1.4", "1,6", "1.8", "2", "2.2", "2.5", "2.8", "3.2", "3.6", "4",
    "4.5", "5", "5.6", "6.3", "7.1", "8", "9", "10", "11", "13", "14", "16", "18", "20", "23", "25", "29", "32",
    "36", "40", "45", "50", "57", "64", "72", "80", "90", "100", "114", "128", "144", "161", "181", "203", "228",
    "256", "287", "322", "362", "406", "456", "512", "575", "645", "724", "813", "912", "1024", "1150", "1290",
    "1440", "1625", "1825", "2048", "2299", "2580", "2896", "3250", "3650", "4096"};
constexpr std::array<Fraction, 139> cExposureTime = Fractions(cExposureTimeDescName, ExposureFraction);

static_assert(cExposureTime[0].numerator == 1 && cExposureTime[0].denominator == 2000, "1/2000 s");
static_assert(cExposureTime[48].numerator == 10 && cExposureTime[48].denominator == 80, "1/8 s in tenths");
static_assert(cExposureTime[70].numerator == 16 && cExposureTime[70].denominator == 10, "1,6 s");
static_assert(cExposureTime[138].numerator == 4096 && cExposureTime[138].denominator == 1, "4096 s");
static_assert(cAperture_1[10].numerator == 56 && cAperture_1[10].denominator == 10, "f/5,6");

// The 250-entry aperture table: ten entries to each half-stop text, entry n
// at the f-number 2^(n/40), so that entry 10k carries the text and the value
// of half-stop k and the steps between are tenths of a half stop.
constexpr std::size_t kApertureSteps = 250;
double ApertureStep(std::size_t n) { return std::pow(2.0, double(n) / 40.0); }

TKString ApertureStepText(std::size_t n)
{
    TKString text(cApertureDescName_1[n / 10]);
    if (n % 10 != 0) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, " %u/10", unsigned(n % 10));
        text += suffix;
    }
    return text;
}

TKString Printed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return TKString(text);
}

// The entry of an ascending table nearest to v, with v(i) < v <= v(i+1);
// ties go to the upper entry. Answers n when v lies outside the table.
template <class Value>
std::size_t Nearest(std::size_t n, double v, Value value)
{
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double low = value(i);
        const double high = value(i + 1);
        if (low < v && v <= high)
            return v - low < high - v ? i : i + 1;
    }
    return n;
}

void LogBody(const char* text, UInt32 type)
{
    if (CCDebugOn(2))
        DebugStream() << "CCCameraMgr" << text << TKFourCharCode(type) << "\n";
}

// The plug-in steps of every description: the back plug-ins in list order,
// then the body plug-in of the type.
template <class V>
bool FromBack(const CCListProperty<V>& property, UInt32 type, V value, TKString& text)
{
    const CCBackPlugInMgr& backs = CCBackPlugInMgr::GetInstance();
    for (UInt32 p = 0; p < backs.GetNumPlugIns(); ++p)
        if (backs.GetPlugIn(p)->GetDescByValue(property, type, value, text) == eQVP_NoError)
            return true;
    return false;
}

template <class V>
bool FromBody(const CCBodyPlugIn* body, const CCListProperty<V>& property, UInt32 type, V value, TKString& text)
{
    if (body == nullptr) {
        LogBody(" there is no body plugin for body type ", type);
        return false;
    }
    if (body->GetDescByValue(property, 0, value, text) != eQVP_NoError) {
        LogBody(" could not get desc from body type ", type);
        return false;
    }
    return true;
}

} // namespace

bool CCCameraMgr::GetApertureDescByValue(UInt32 type, TKURat32_t value, TKString& text) const
{
    if (type != 0 && (GetApertureDescByValue_FromBack(type, value, text) ||
                      GetApertureDescByValue_FromBody(type, value, text)))
        return true;
    return GetApertureDescByValue_Simple(value, text) || GetApertureDescByValue_Default(value, text);
}

bool CCCameraMgr::GetApertureDescByValue_FromBack(UInt32 type, TKURat32_t value, TKString& text) const
{
    return FromBack(CCData::kAperture, type, value, text);
}

bool CCCameraMgr::GetApertureDescByValue_FromBody(UInt32 type, TKURat32_t value, TKString& text) const
{
    return FromBody(GetBodyForType(type), CCData::kAperture, type, value, text);
}

bool CCCameraMgr::GetApertureDescByValue_Simple(TKURat32_t value, TKString& text) const
{
    if (value.numerator == 0 || value.denominator == 0)
        return false;
    const double f = CCValueOf(value);
    if (f < 1.0 || f > 64.0)
        return false;
    for (std::size_t i = 0; i < cAperture_1.size(); ++i) {
        if (std::fabs(CCValueOf(cAperture_1[i]) - f) < 0.001) {
            text = TKString(cApertureDescName_1[i]);
            return true;
        }
    }
    return false;
}

bool CCCameraMgr::GetApertureDescByValue_Default(TKURat32_t value, TKString& text) const
{
    if (value.numerator == 0 || value.denominator == 0)
        return false;
    const double f = CCValueOf(value);
    if (f < 1.0 || f > ApertureStep(kApertureSteps - 1)) {
        text = Printed("%.2f", f);
        return true;
    }
    const std::size_t n = Nearest(kApertureSteps, f, ApertureStep);
    if (n == kApertureSteps)
        return false;
    text = ApertureStepText(n);
    return true;
}

bool CCCameraMgr::GetExposureTimeDescByValue(UInt32 type, TKURat32_t value, TKString& text) const
{
    if (type != 0 && (GetExposureTimeDescByValue_FromBack(type, value, text) ||
                      GetExposureTimeDescByValue_FromBody(type, value, text)))
        return true;
    return GetExposureTimeDescByValue_Default(value, text);
}

bool CCCameraMgr::GetExposureTimeDescByValue_FromBack(UInt32 type, TKURat32_t value, TKString& text) const
{
    return FromBack(CCData::kExposureTime, type, value, text);
}

bool CCCameraMgr::GetExposureTimeDescByValue_FromBody(UInt32 type, TKURat32_t value, TKString& text) const
{
    return FromBody(GetBodyForType(type), CCData::kExposureTime, type, value, text);
}

bool CCCameraMgr::GetExposureTimeDescByValue_Default(TKURat32_t value, TKString& text) const
{
    if (value.numerator == 0 || value.denominator == 0)
        return false;
    const double t = CCValueOf(value);
    if (t < 0.0005 || t > 4096.0) {
        if (t >= 1.0) {
            text = Printed("%.2f", t);
        } else {
            // Rounded, so that 1/3125 s reads "1/3125" and not "1/3124".
            char printed[32];
            std::snprintf(printed, sizeof printed, "1/%.0f", std::round(1.0 / t));
            text = TKString(printed);
        }
        return true;
    }
    for (std::size_t i = 0; i < cExposureTime.size(); ++i) {
        if (CCValueOf(cExposureTime[i]) == t) {
            text = TKString(cExposureTimeDescName[i]);
            return true;
        }
    }
    const std::size_t n = Nearest(cExposureTime.size(), t, [](std::size_t i) { return CCValueOf(cExposureTime[i]); });
    text = TKString(cExposureTimeDescName[std::min(n, cExposureTime.size() - 1)]);
    return true;
}

bool CCCameraMgr::GetSensitivityDescByValue(UInt32 type, UInt32 value, TKString& text) const
{
    if (type != 0 && (GetSensitivityDescByValue_FromBack(type, value, text) ||
                      GetSensitivityDescByValue_FromBody(type, value, text)))
        return true;
    return GetSensitivityDescByValue_Default(value, text);
}

bool CCCameraMgr::GetSensitivityDescByValue_FromBack(UInt32 type, UInt32 value, TKString& text) const
{
    return FromBack(CCData::kSensitivity, type, value, text);
}

bool CCCameraMgr::GetSensitivityDescByValue_FromBody(UInt32 type, UInt32 value, TKString& text) const
{
    return FromBody(GetBodyForType(type), CCData::kSensitivity, type, value, text);
}

bool CCCameraMgr::GetSensitivityDescByValue_Default(UInt32 value, TKString& text) const
{
    char printed[16];
    std::snprintf(printed, sizeof printed, "%u", value);
    text = TKString(printed);
    return true;
}
