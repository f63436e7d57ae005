#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

constexpr auto HAS = CTIFFImageExpansion::HAS;
constexpr auto SET = CTIFFImageExpansion::SET;
constexpr auto GET = CTIFFImageExpansion::GET;
constexpr auto SIZE = CTIFFImageExpansion::SIZE;
constexpr auto DELETE = CTIFFImageExpansion::DELETE;

class Labels : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(image.New(dir.filePath("l.tif"), CTIFFImageExpansion::PLAIN_TIFF), 0u); }

    void Put(unsigned short tag, unsigned short type, unsigned int value)
    {
        const auto s = static_cast<unsigned short>(value);
        ASSERT_EQ(image.SetTag(0, tag, type,
                               type == TiffType::kShort ? static_cast<void*>(const_cast<unsigned short*>(&s))
                                                        : static_cast<void*>(&value),
                               1),
                  0u);
    }

    QTemporaryDir dir;
    CTIFFImageExpansion image;
};

TEST_F(Labels, SubfileTypeReadsBothTagForms)
{
    SSubfileType kind{false, true, true};
    EXPECT_EQ(image.SubfileType(HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound);
    Put(255, TiffType::kShort, 3);
    EXPECT_EQ(image.SubfileType(SET, 0, &kind, nullptr), 0u);
    EXPECT_EQ(image.HasTag(0, 255), TiffCode::kTagNotFound);
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    ASSERT_EQ(image.GetTag(0, 254, type, &data, count), 0u);
    EXPECT_EQ(type, TiffType::kLong);
    EXPECT_EQ(*static_cast<unsigned int*>(data), 6u);

    struct Case
    {
        const char* name;
        unsigned short tag;
        unsigned short type;
        unsigned int value;
        unsigned int code;
        bool reduced, page, mask;
    };
    const Case cases[] = {
        {"new form, page and mask", 254, TiffType::kLong, 6, 0, false, true, false},
        {"new form, reduced", 254, TiffType::kLong, 7, 0, true, false, false},
        {"new form, mask", 254, TiffType::kLong, 4, 0, false, false, true},
        {"new form as SHORT", 254, TiffType::kShort, 1, 0, false, false, false},
        {"old form, reduced", 255, TiffType::kShort, 2, 0, true, false, false},
        {"old form, page", 255, TiffType::kShort, 3, 0, false, true, false},
        {"old form, full image", 255, TiffType::kShort, 1, 0, false, false, false},
        {"old form as LONG", 255, TiffType::kLong, 2, TiffCode::kTagNotFound, false, false, false},
        {"neither", 0, 0, 0, TiffCode::kTagNotFound, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.DeleteTag(0, 254);
        image.DeleteTag(0, 255);
        if (c.tag != 0)
            Put(c.tag, c.type, c.value);
        SSubfileType back{true, true, true};
        EXPECT_EQ(image.SubfileType(GET, 0, &back, nullptr), c.code);
        EXPECT_EQ(back.bReducedResolution, c.reduced);
        EXPECT_EQ(back.bPage, c.page);
        EXPECT_EQ(back.bTransparencyMask, c.mask);
        EXPECT_EQ(image.SubfileType(HAS, 0, nullptr, nullptr), c.tag != 0 ? 0u : TiffCode::kTagNotFound);
    }
    image.DeleteTag(0, 255);
    Put(255, TiffType::kShort, 2);
    EXPECT_EQ(image.SubfileType(DELETE, 0, nullptr, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(image.HasTag(0, 255), TiffCode::kTagNotFound);
    EXPECT_EQ(image.SubfileType(SIZE, 0, nullptr, nullptr), ImageCode::kNotSupported);
    EXPECT_EQ(CTIFFImageExpansion::GetTypeReducedResolutionImage(), 1u);
    EXPECT_EQ(CTIFFImageExpansion::GetTypeFullResolutionImage(), 0u);
}

TEST_F(Labels, ResolutionIsOneRecordOfThreeTags)
{
    SResolution res{3, {300, 1}, {600, 2}};
    EXPECT_EQ(image.Resolution(SET, 0, &res, nullptr), 0u);
    EXPECT_EQ(image.Resolution(HAS, 0, nullptr, nullptr), 0u);
    SResolution back{9, {9, 9}, {9, 9}};
    EXPECT_EQ(image.Resolution(GET, 0, &back, nullptr), 0u);
    EXPECT_EQ(back.nUnit, 3u);
    EXPECT_EQ(back.rXResolution.numerator, 300u);
    EXPECT_EQ(back.rYResolution.denominator, 2u);
    EXPECT_EQ(image.Resolution(DELETE, 0, nullptr, nullptr), ImageCode::kNotSupported);
    EXPECT_EQ(image.HasTag(0, 282), 0u);

    image.DeleteTag(0, 282);
    EXPECT_EQ(image.Resolution(HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound);
    back = SResolution{9, {9, 9}, {9, 9}};
    EXPECT_EQ(image.Resolution(GET, 0, &back, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(back.nUnit, 3u);
    EXPECT_EQ(back.rXResolution.numerator, 0u);
    EXPECT_EQ(back.rXResolution.denominator, 1u);
    EXPECT_EQ(back.rYResolution.denominator, 1u);
}

TEST_F(Labels, TextAndCodeAccessorsRoundTrip)
{
    using Text = std::function<unsigned int(CTIFFImageExpansion&, CTIFFImageExpansion::EOperation, unsigned int,
                                            QByteArray*)>;
    const std::vector<std::pair<unsigned short, Text>> texts = {
        {270, [](auto& i, auto op, unsigned int ifd, QByteArray* v) { return i.ImageDescription(op, ifd, v, nullptr); }},
        {271, [](auto& i, auto op, unsigned int ifd, QByteArray* v) { return i.Make(op, ifd, v, nullptr); }},
        {272, [](auto& i, auto op, unsigned int ifd, QByteArray* v) { return i.Model(op, ifd, v, nullptr); }},
        {305, [](auto& i, auto op, unsigned int ifd, QByteArray* v) { return i.Software(op, ifd, v, nullptr); }},
        {306, [](auto& i, auto op, unsigned int ifd, QByteArray* v) { return i.DateTime(op, ifd, v, nullptr); }},
        {315, [](auto& i, auto op, unsigned int ifd, QByteArray* v) { return i.Artist(op, ifd, v, nullptr); }},
        {316, [](auto& i, auto op, unsigned int ifd, QByteArray* v) { return i.HostComputer(op, ifd, v, nullptr); }},
    };
    for (const auto& [tag, call] : texts) {
        SCOPED_TRACE(tag);
        QByteArray value("abc");
        QByteArray back("stale");
        EXPECT_EQ(call(image, GET, 0, &back), 0u);
        EXPECT_TRUE(back.isEmpty());
        EXPECT_EQ(call(image, SET, 0, &value), 0u);
        EXPECT_EQ(call(image, GET, 0, &back), 0u);
        EXPECT_EQ(back, QByteArray("abc\0", 4));
        EXPECT_EQ(call(image, SIZE, 0, &back), ImageCode::kNotSupported);
        EXPECT_EQ(call(image, GET, 7, &back), 0u);
        EXPECT_TRUE(back.isEmpty());
        EXPECT_EQ(call(image, DELETE, 0, nullptr), 0u);
        EXPECT_EQ(image.HasTag(0, tag), TiffCode::kTagNotFound);
    }

    EOrientation orientation = OrientationRightTop;
    EXPECT_EQ(image.Orientation(GET, 0, &orientation, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(orientation, OrientationTopLeft);
    Put(274, TiffType::kLong, 6);
    EXPECT_EQ(image.Orientation(GET, 0, &orientation, nullptr), TiffCode::kTagNotFound);
    EPhotometricInterpretation photometric = PhotometricCFA;
    EXPECT_EQ(image.PhotometricInterpretation(SET, 0, &photometric, nullptr), 0u);
    photometric = PhotometricMinIsBlack;
    EXPECT_EQ(image.PhotometricInterpretation(GET, 0, &photometric, nullptr), 0u);
    EXPECT_EQ(photometric, PhotometricCFA);
    image.DeleteTag(0, 262);
    EXPECT_EQ(image.PhotometricInterpretation(GET, 0, &photometric, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(photometric, PhotometricRGB);
    EPlanarConfiguration planar = PlanarSeparate;
    EXPECT_EQ(image.PlanarConfiguration(GET, 0, &planar, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(planar, PlanarChunky);
}

TEST_F(Labels, ExifMembersNeedTheExifDirectory)
{
    URATIONAL64 time{1, 125};
    unsigned short flash = 16;
    QByteArray date("2026:12:17 15:00:00");
    QByteArray version("0220");
    EXPECT_EQ(image.ExifExposureTime(HAS, nullptr, nullptr), TiffCode::kNoDirectory);
    EXPECT_EQ(image.ExifExposureTime(SET, &time, nullptr), TiffCode::kBadDirectory);
    EXPECT_EQ(image.ExifFlash(SET, &flash, nullptr), TiffCode::kBadDirectory);
    EXPECT_EQ(image.ExifVersion(SET, &version), TiffCode::kBadDirectory);
    EXPECT_EQ(image.ExifDateTimeOriginal(GET, &date), 0u);
    EXPECT_TRUE(date.isEmpty());
    unsigned int size = 0;
    EXPECT_EQ(image.ExifFlash(SIZE, nullptr, &size), TiffCode::kNoDirectory);
    EXPECT_EQ(image.ExifWhiteBalance(DELETE, nullptr, nullptr), TiffCode::kNoDirectory);
}

TEST_F(Labels, ExifMembersStoreTheirTypes)
{
    ASSERT_EQ(image.AddExifIFD(), 0u);
    using U = std::function<unsigned int(CTIFFImageExpansion&, CTIFFImageExpansion::EOperation, URATIONAL64*,
                                         unsigned int*)>;
    const std::vector<std::pair<unsigned short, U>> rationals = {
        {33434, [](auto& i, auto op, URATIONAL64* v, unsigned int* s) { return i.ExifExposureTime(op, v, s); }},
        {33437, [](auto& i, auto op, URATIONAL64* v, unsigned int* s) { return i.ExifFNumber(op, v, s); }},
        {37378, [](auto& i, auto op, URATIONAL64* v, unsigned int* s) { return i.ExifApertureValue(op, v, s); }},
        {37382, [](auto& i, auto op, URATIONAL64* v, unsigned int* s) { return i.ExifSubjectDistance(op, v, s); }},
        {37386, [](auto& i, auto op, URATIONAL64* v, unsigned int* s) { return i.ExifFocalLength(op, v, s); }},
    };
    for (const auto& [tag, call] : rationals) {
        SCOPED_TRACE(tag);
        URATIONAL64 back{7, 7};
        EXPECT_EQ(call(image, GET, &back, nullptr), TiffCode::kTagNotFound);
        EXPECT_EQ(back.numerator, 0u);
        EXPECT_EQ(back.denominator, 1u);
        URATIONAL64 value{1, 125};
        EXPECT_EQ(call(image, SET, &value, nullptr), 0u);
        EXPECT_EQ(call(image, GET, &back, nullptr), 0u);
        EXPECT_EQ(back.denominator, 125u);
        unsigned int size = 0;
        EXPECT_EQ(call(image, SIZE, nullptr, &size), 0u);
        EXPECT_EQ(size, 8u);
        EXPECT_EQ(image.HasExifTag(tag), 0u);
        EXPECT_EQ(call(image, static_cast<CTIFFImageExpansion::EOperation>(3), nullptr, nullptr), 0u);
    }
    using S = std::function<unsigned int(CTIFFImageExpansion&, CTIFFImageExpansion::EOperation, unsigned short*,
                                         unsigned int*)>;
    const std::vector<std::pair<unsigned short, S>> shorts = {
        {34850, [](auto& i, auto op, unsigned short* v, unsigned int* s) { return i.ExifExposureProgram(op, v, s); }},
        {34855, [](auto& i, auto op, unsigned short* v, unsigned int* s) { return i.ExifISOSpeedRatings(op, v, s); }},
        {37383, [](auto& i, auto op, unsigned short* v, unsigned int* s) { return i.ExifMeteringMode(op, v, s); }},
        {37384, [](auto& i, auto op, unsigned short* v, unsigned int* s) { return i.ExifLightSource(op, v, s); }},
        {37385, [](auto& i, auto op, unsigned short* v, unsigned int* s) { return i.ExifFlash(op, v, s); }},
        {41986, [](auto& i, auto op, unsigned short* v, unsigned int* s) { return i.ExifExposureMode(op, v, s); }},
        {41987, [](auto& i, auto op, unsigned short* v, unsigned int* s) { return i.ExifWhiteBalance(op, v, s); }},
    };
    for (const auto& [tag, call] : shorts) {
        SCOPED_TRACE(tag);
        unsigned short value = 16;
        unsigned short back = 9;
        EXPECT_EQ(call(image, DELETE, nullptr, nullptr), TiffCode::kTagNotFound);
        EXPECT_EQ(call(image, SET, &value, nullptr), 0u);
        EXPECT_EQ(call(image, GET, &back, nullptr), 0u);
        EXPECT_EQ(back, 16);
        unsigned int size = 0;
        EXPECT_EQ(call(image, SIZE, nullptr, &size), 0u);
        EXPECT_EQ(size, 2u);
        EXPECT_EQ(call(image, SIZE, nullptr, nullptr), ImageCode::kNullSize);
        EXPECT_EQ(call(image, SET, nullptr, nullptr), ImageCode::kNullValue);
        EXPECT_EQ(call(image, DELETE, nullptr, nullptr), 0u);
        EXPECT_EQ(call(image, HAS, nullptr, nullptr), TiffCode::kTagNotFound);
    }
    const unsigned short two[2] = {100, 200};
    ASSERT_EQ(image.SetExifTag(34855, TiffType::kShort, two, 2), 0u);
    unsigned short iso = 9;
    EXPECT_EQ(image.ExifISOSpeedRatings(GET, &iso, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(iso, 0);

    RATIONAL64 shutter{-3, 1};
    EXPECT_EQ(image.ExifShutterSpeedValue(SET, &shutter, nullptr), 0u);
    RATIONAL64 shutterBack{0, 0};
    EXPECT_EQ(image.ExifShutterSpeedValue(GET, &shutterBack, nullptr), 0u);
    EXPECT_EQ(shutterBack.numerator, -3);
    EXPECT_EQ(shutterBack.denominator, 1);

    QByteArray date("2026:12:17 15:00:00");
    EXPECT_EQ(image.ExifDateTimeOriginal(SET, &date), 0u);
    unsigned int bytes = 0;
    EXPECT_EQ(image.GetExifTagDataByteCounts(36867, bytes), 0u);
    EXPECT_EQ(bytes, 20u);
    QByteArray back;
    EXPECT_EQ(image.ExifDateTimeOriginal(GET, &back), 0u);
    EXPECT_EQ(back, date + QByteArray(1, '\0'));
    EXPECT_EQ(image.ExifDateTimeOriginal(SIZE, nullptr), ImageCode::kNotSupported);
    EXPECT_EQ(image.ExifDateTimeDigitized(GET, &back), 0u);
    EXPECT_TRUE(back.isEmpty());

    QByteArray version("0220");
    EXPECT_EQ(image.ExifVersion(SET, &version), 0u);
    EXPECT_EQ(image.ExifVersion(GET, &back), 0u);
    EXPECT_EQ(back, version);
    EXPECT_EQ(image.ExifDateTimeDigitized(SET, &version), 0u);
    EXPECT_EQ(image.ExifVersion(GET, &back), 0u);
    EXPECT_EQ(image.DoExifUNDEFINED(GET, 36868, &back), 0u);
    EXPECT_TRUE(back.isEmpty()); // stored as text, not bytes
}

} // namespace
