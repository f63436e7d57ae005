// The frame header and the image description: modes, the geometry of the
// two-half sensors, the conversion of a frame's header into image
// information and metadata, the black-reference test and the description of
// the white reference.
#include "Back_Loden.h"

#include "BackLodenCommon.h"
#include "TKCommonTime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace BackLoden;

namespace {

constexpr TKType kOneShot = tk_fourcc("1Sht");
constexpr TKType kOneShotPlus = tk_fourcc("1SDm");
constexpr TKType kFourShot = tk_fourcc("4Sht");
constexpr TKType kFourShotHigh = tk_fourcc("4S_H");
constexpr TKType kSixteenShot = tk_fourcc("16St");
constexpr TKType kLive = tk_fourcc("Live");
constexpr TKType kDetail = tk_fourcc("Detl");
constexpr TKType kSqrt = tk_fourcc("SQRT");
constexpr TKType kRaw = tk_fourcc("RAW ");

// The larger sensors are read in two halves meeting at image column 3000,
// with 24 further raw columns on each side of a row.
constexpr std::int64_t kSeam = 3000;
constexpr std::int64_t kMargin = 24;
constexpr std::int64_t kRows = 8000;

bool IsStillMode(std::uint32_t mode)
{
    static constexpr TKType kStill[] = {kOneShot, kOneShotPlus, tk_fourcc("1SDb"), tk_fourcc("1S_M"),
                                        tk_fourcc("1S_S"), kFourShot, kFourShotHigh, kSixteenShot};
    return std::find(std::begin(kStill), std::end(kStill), mode) != std::end(kStill);
}

bool IsLargeSensor(int typeIndex)
{
    return typeIndex == Back_Loden::kL86H || typeIndex == Back_Loden::kKELD;
}

// A positive value rounded to a whole number; one beyond 32 bits is the
// largest (the exposure time comes from the host and may be anything).
std::uint32_t Rounded32(double value)
{
    const double rounded = value + 0.5;
    if (rounded >= double(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(rounded);
}

// a mod b and a / b truncating towards zero, as the sensor arithmetic wants.
std::int64_t Mod(std::int64_t a, std::int64_t b)
{
    return a % b;
}

} // namespace

// ---- the two-half sensors ----

void binninggroesse_loden86(int binX, int binY, int c, std::uint32_t x0, std::uint32_t, std::uint32_t width,
                            std::uint32_t height, std::uint32_t* outWidth, std::uint32_t* outHeight)
{
    if (binX < 1 || binY < 1)
        return;
    if (outHeight)
        *outHeight = height / std::uint32_t(binY);
    if (!outWidth)
        return;
    const std::int64_t x = x0;
    const std::int64_t w = width;
    if ((binX % 2 == 0 && c == 1) || x >= kSeam || x + w <= kSeam - 1) {
        *outWidth = std::uint32_t(w / binX);
        return;
    }
    const std::int64_t left = (kSeam - x - c) / binX;
    const std::int64_t right = (x + w - c - kSeam) / binX;
    *outWidth = std::uint32_t(std::max<std::int64_t>(0, left + right + 2));
}

void binningregion_loden86(int binX, int binY, int mode, std::uint32_t& x, std::uint32_t& y, std::uint32_t& width,
                           std::uint32_t& height)
{
    if (binX < 1 || binY < 1)
        return;
    const std::int64_t o = binX % 2 == 0 ? binX : 2 * binX;
    const std::int64_t s = binY % 2 == 0 ? binY : 2 * binY;
    const std::int64_t X = x;
    const std::int64_t W = width;
    const auto firstFromLeft = [&] {
        std::int64_t t = (X + kMargin) - Mod(X + kMargin, o);
        while (t < kMargin)
            t += o;
        return t;
    };
    const std::int64_t E = (X + W + kMargin) - Mod(X + W + kMargin, o);

    std::int64_t newX = 0;
    std::int64_t newWidth = 0;
    if (binX % 2 == 0 && mode == 1) {
        const std::int64_t t = firstFromLeft();
        const std::int64_t periods = ((E - t) / o) & ~std::int64_t(1);
        newWidth = o * periods;
        newX = t - kMargin;
    } else {
        // Each half is aligned from its own outer edge.
        std::int64_t t = 0;
        if (X + kMargin <= kSeam + kMargin - 1) {
            t = firstFromLeft();
        } else {
            t = X + kMargin + Mod(2 * kSeam + kMargin - X, o);
            while (t > 2 * kSeam + kMargin - 1)
                t -= o;
            if (t < kSeam + kMargin - 1 + o)
                t += o;
        }
        std::int64_t u = 0;
        if (X + W + kMargin - 1 <= kSeam + kMargin - 1) {
            u = E - 1;
            if (u > kSeam + kMargin - o)
                u -= o;
        } else {
            std::int64_t e = X + W + Mod(2 * kSeam + 2 * kMargin - (X + W + kMargin), o);
            while (e > 2 * kSeam)
                e -= o;
            u = e + kMargin - 1;
        }
        newX = t - kMargin;
        newWidth = u - t + 1;
    }
    const std::int64_t newY = (std::int64_t(y) + 1) & ~std::int64_t(1);
    const std::int64_t Y1 = std::min<std::int64_t>(std::int64_t(y) + height, kRows) & ~std::int64_t(1);
    const std::int64_t rows = Y1 - newY;
    const std::int64_t newHeight = rows - Mod(rows, s);
    x = std::uint32_t(std::max<std::int64_t>(0, newX));
    width = std::uint32_t(std::max<std::int64_t>(0, newWidth));
    y = std::uint32_t(std::max<std::int64_t>(0, newY));
    height = std::uint32_t(std::max<std::int64_t>(0, newHeight));
}

// ---- modes ----

bool Back_Loden::IsMultishotMode(std::uint32_t mode)
{
    return mode == kSixteenShot || mode == kFourShot || mode == kFourShotHigh;
}

bool Back_Loden::IsLiveMode(std::uint32_t mode)
{
    return mode == kLive || mode == kDetail;
}

std::uint32_t Back_Loden::GetNumShots(std::uint32_t mode)
{
    if (mode == kSixteenShot)
        return 16;
    if (mode == kFourShot || mode == kFourShotHigh)
        return 4;
    return 1;
}

std::uint32_t Back_Loden::GetIndex(std::uint32_t mode)
{
    if (mode == kDetail)
        return 1;
    if (mode == kLive)
        return 2;
    return 0;
}

std::uint16_t Back_Loden::GetBitsPerPixel(std::uint32_t mode, std::uint16_t bits)
{
    return IsLiveMode(mode) ? 8 : bits;
}

std::uint32_t Back_Loden::GetCompression(std::uint32_t mode)
{
    return IsLiveMode(mode) ? kSqrt : 0;
}

std::uint32_t Back_Loden::GetImageType(tagCOLOR_TYPE colourType)
{
    switch (colourType) {
    case 1:
        return tk_fourcc("Gray");
    case 2:
        return tk_fourcc("GRBG");
    case 0x12:
        return tk_fourcc("RGGB");
    case 0x22:
        return tk_fourcc("GBRG");
    case 0x32:
        return tk_fourcc("BGGR");
    default:
        return 0;
    }
}

// ---- image description ----

void Back_Loden::OverviewRegion(std::uint32_t width, std::uint32_t height, std::uint32_t binning, int typeIndex,
                                std::uint32_t& x, std::uint32_t& y, std::uint32_t& w, std::uint32_t& h)
{
    const std::uint32_t b = std::max<std::uint32_t>(1, binning);
    if (b >= 2 && IsLargeSensor(typeIndex)) {
        x = 0;
        y = 0;
        w = width;
        h = height;
        binningregion_loden86(int(b), int(b), 1, x, y, w, h);
        return;
    }
    w = ((width / b) / 4) * 4 * b;
    h = ((height / b) & ~1u) * b;
    x = (width - w) / 2;
    y = 0;
}

void Back_Loden::GetImageInfo(std::uint32_t mode, int typeIndex, std::uint32_t width, std::uint32_t height,
                              std::uint16_t bits, tagCOLOR_TYPE colourType, std::uint32_t binning,
                              const PIRect& region, PIImageInfo& info)
{
    info = PIImageInfo{};
    if (mode == kDetail) {
        info.dimX = region.width;
        info.dimY = region.height;
        info.posX = region.left;
        info.posY = region.top;
    } else if (mode == kLive) {
        const std::uint32_t b = std::max<std::uint32_t>(1, binning);
        if (b >= 2 && IsLargeSensor(typeIndex)) {
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            std::uint32_t w = width;
            std::uint32_t h = height;
            binningregion_loden86(int(b), int(b), 1, x, y, w, h);
            binninggroesse_loden86(int(b), int(b), 1, x, 0, w, h, &info.dimX, &info.dimY);
        } else {
            info.dimX = (width / b) & ~3u;
            info.dimY = (height / b) & ~3u;
        }
    } else if (IsStillMode(mode)) {
        info.dimX = width;
        info.dimY = height;
    } else {
        return;
    }
    info.bitsPerPixel = bits;
    info.acquisitionMode = mode;
    info.imageType = GetImageType(colourType);
    info.compression = GetCompression(mode);
    info.imageFormat = kRaw;
}

void Back_Loden::GetImageInfo(std::uint32_t mode, PIImageInfo& info) const
{
    const Camera::CameraTableRow& row = mCamera->GetProperties();
    GetImageInfo(mode, mType, row.width, row.height, row.bitsPerSample, row.pixelLayout, mBinningFactor.load(),
                 SensorRegion(), info);
}

// ---- frame header ----

bool Back_Loden::Header2ImageInfo(const HEADER13& header, std::uint32_t mode, std::uint16_t bitsPerPixel,
                                  tagCOLOR_TYPE colourType, std::uint32_t binning, int typeIndex,
                                  std::uint32_t sensorWidth, std::uint32_t sensorHeight, PIImageInfo& out)
{
    const std::uint32_t x0 = std::uint16_t(header.FirstColumn() - kMargin);
    const std::uint32_t x1 = std::uint16_t(header.EndColumn() - kMargin);
    const std::uint32_t y0 = std::uint16_t(header.FirstRow() - 6);
    const std::uint32_t y1 = std::uint16_t(header.EndRow() - 5);
    // The area must lie inside the sensor and not be empty.
    if (x1 <= x0 || y1 <= y0 || x1 > sensorWidth || y1 > sensorHeight)
        return false;
    const std::uint32_t b = std::max<std::uint32_t>(1, binning);
    PIImageInfo info{};
    info.dimX = x1 - x0;
    info.dimY = y1 - y0;
    info.bitsPerPixel = bitsPerPixel;
    info.acquisitionMode = mode;
    info.imageType = GetImageType(colourType);
    info.compression = GetCompression(mode);
    info.posX = x0;
    info.posY = y0;
    info.imageFormat = kRaw;
    if (b >= 2 && IsLargeSensor(typeIndex)) {
        binninggroesse_loden86(int(b), int(b), 1, x0, 0, info.dimX, info.dimY, &info.dimX, &info.dimY);
    } else {
        info.dimX /= b;
        info.dimY /= b;
    }
    out = info;
    return true;
}

void Back_Loden::Header2MetaData(const HEADER13& header, const Camera::OrientationParam& orientation,
                                 double temperatureFactor, std::uint64_t imageCounter, int sensorASA,
                                 int sensitivity, std::uint32_t multiShotIndex, std::uint32_t shots,
                                 const Camera::ScannerPair& pair, bool lcShutter, std::uint32_t mode,
                                 double exposureTime, PIMetaData& out)
{
    out.imageSource = tk_fourcc("TETH");
    out.dateTime = std::uint64_t(TKGetCurrentAbsoluteTime());
    out.numShots = shots;
    out.integrationTime = Camera::Ticks2Seconds(header.IntegrationTicks());
    out.demoireeLevel = mode == kOneShotPlus ? 1.0 : 0.0;

    double rotation = 0.0;
    double tilt = 0.0;
    Camera::Acceleration2Orientation(orientation, header.Acceleration(1), header.Acceleration(2),
                                     header.Acceleration(3), header.Acceleration(4), rotation, tilt);
    if (!(rotation >= 0.0 && rotation <= 180.0))
        rotation += 360.0;
    out.rotation = std::int32_t(rotation);
    out.inclination = std::int32_t(tilt);
    out.temperature = header.RawTemperature() * temperatureFactor;

    if (exposureTime > 0.0) {
        if (exposureTime >= 1.0)
            out.exposureTime = TKURat32_t{Rounded32(exposureTime), 1};
        else
            out.exposureTime = TKURat32_t{1, Rounded32(1.0 / exposureTime)};
    } else {
        out.exposureTime.numerator = 0;
    }

    out.modeWords[0] = 1;
    out.modeWords[1] = std::uint16_t((header.Sampling() >> 4) + 1);
    out.modeWords[2] = std::uint16_t((header.Sampling() & 0x0F) + 1);
    out.modeWords[3] = 1;
    out.imageID = std::uint64_t(TKGetCurrentAbsoluteTime());
    out.imageCounter = std::uint32_t(imageCounter);
    out.asaSensor = std::uint32_t(sensorASA);
    out.asaUser = std::uint32_t(sensitivity);
    out.multishotIndex = multiShotIndex;
    out.shotPosition[0] = pair.column;
    out.shotPosition[1] = pair.row;
    const double positionX = pair.positionX;
    const double positionY = pair.positionY;
    std::memcpy(out.shotData, &positionX, sizeof positionX);
    std::memcpy(out.shotData + 8, &positionY, sizeof positionY);
    out.furtherWord = lcShutter ? 1 : 0;
}

std::uint32_t Back_Loden::IsBlackRefValid(const PIMetaData& image, const PIMetaData* blackRef)
{
    if (!blackRef)
        return 0;
    constexpr std::int64_t kMaxAge = 900ll * 65536;
    // The times come from the host: a difference beyond 64 bits is too old.
    std::int64_t age = 0;
    if (__builtin_sub_overflow(std::int64_t(image.dateTime), std::int64_t(blackRef->dateTime), &age) ||
        age > kMaxAge || age < -kMaxAge)
        return 0;
    const double q = std::max(1.0, image.integrationTime) / blackRef->integrationTime;
    if (!(std::fabs(q - 1.0) <= 0.25))
        return 0;
    if (image.temperature != 0.0 && blackRef->temperature != 0.0 &&
        !(std::fabs(image.temperature - blackRef->temperature) <= 5.0))
        return 0;
    return 3;
}

// ---- data ids ----

TKStatus Back_Loden::GetBlackRefValid(QVPData& d)
{
    if (const TKStatus status = Check(d, sizeof(PIBlackRefValid)))
        return status;
    auto* record = static_cast<PIBlackRefValid*>(d.pData);
    record->verdict = std::int32_t(IsBlackRefValid(record->image, record->first));
    return 0;
}

TKStatus Back_Loden::GetWhiteRefInfo(QVPData& d)
{
    if (const TKStatus status = Check(d, sizeof(PIImageInfo)))
        return status;
    if (!mWhiteRefFile.HasPath() || mWhiteRef.ReadHeader(mWhiteRefFile, nullptr) != 0)
        return eQVP_UnableToGet;
    const ShadingFileHeader& header = mWhiteRef.GetHeader();
    PIImageInfo info{};
    info.dimX = header.width;
    info.dimY = header.height;
    info.bitsPerPixel = header.bitsPerSample;
    info.acquisitionMode = kOneShot;
    info.imageType = Type().pixelOrder;
    info.imageFormat = kRaw;
    std::memcpy(d.pData, &info, sizeof info);
    return 0;
}

TKStatus Back_Loden::GetWhiteRefMetaData(QVPData& d)
{
    if (const TKStatus status = Check(d, sizeof(PIMetaData)))
        return status;
    if (!mWhiteRefFile.HasPath() || mWhiteRef.ReadHeader(mWhiteRefFile, nullptr) != 0)
        return eQVP_UnableToGet;
    const ShadingFileHeader& header = mWhiteRef.GetHeader();
    PIMetaData meta;
    std::memcpy(&meta, d.pData, sizeof meta);
    meta.imageSource = tk_fourcc("TETH");
    meta.dateTime = std::uint64_t(header.creationTime);
    meta.numShots = 1;
    meta.integrationTime = header.integrationTime / 1000.0;
    std::memcpy(d.pData, &meta, sizeof meta);
    return 0;
}
