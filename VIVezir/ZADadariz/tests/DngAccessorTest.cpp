#include "CTIFFImageExpansion.h"
#include "CTag.h"
#include "TiffCodes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using Op = CTIFFImageExpansion::EOperation;
using I = CTIFFImageExpansion;
constexpr auto HAS = CTIFFImageExpansion::HAS;
constexpr auto SET = CTIFFImageExpansion::SET;
constexpr auto GET = CTIFFImageExpansion::GET;
constexpr auto SIZE = CTIFFImageExpansion::SIZE;
constexpr auto DELETE = CTIFFImageExpansion::DELETE;

// A new image with IFD 0 and a raw IFD 1, in a temporary folder.
class Dng : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(image.New(dir.filePath("d.dng"), CTIFFImageExpansion::PLAIN_TIFF), 0u);
        ASSERT_EQ(image.AddIFD(0, false), 0u);
    }

    template <typename T>
    void Store(unsigned int ifd, unsigned short tag, unsigned short type, std::vector<T> values)
    {
        ASSERT_EQ(image.SetTag(ifd, tag, type, values.data(), static_cast<unsigned int>(values.size())), 0u);
    }
    unsigned short Type(unsigned int ifd, unsigned short tag)
    {
        unsigned short type = 0;
        EXPECT_EQ(image.GetDataType(ifd, tag, type), 0u);
        return type;
    }
    unsigned int Count(unsigned int ifd, unsigned short tag)
    {
        CTag* entry = nullptr;
        EXPECT_EQ(image.GetTagInfoOnly(ifd, tag, &entry), 0u);
        return entry ? entry->m_nCount : 0;
    }

    QTemporaryDir dir;
    CTIFFImageExpansion image;
};

// One accessor, called with an operation, an IFD (ignored by those of IFD 0)
// and a fresh default value or none.
using Caller = std::function<unsigned int(I&, Op, unsigned int, bool, unsigned int*)>;

struct Member
{
    const char* name;
    unsigned short tag;
    bool takesIFD;
    bool size;
    bool text; // GET answers 0 with an empty array where others answer 300
    Caller call;
};

template <typename T, typename F>
Caller OfIFD0(F f)
{
    return [f](I& image, Op op, unsigned int, bool null, unsigned int* size) {
        T value{};
        return (image.*f)(op, null ? nullptr : &value, size);
    };
}

template <typename T, typename F>
Caller OfIFD(F f)
{
    return [f](I& image, Op op, unsigned int ifd, bool null, unsigned int* size) {
        T value{};
        return (image.*f)(op, ifd, null ? nullptr : &value, size);
    };
}

// The profiles take their byte count in the size argument for SET and GET.
Caller Profile(unsigned int (I::*f)(Op, void*, unsigned int*))
{
    return [f](I& image, Op op, unsigned int, bool null, unsigned int* size) {
        char buffer[4] = {1, 2, 3, 4};
        unsigned int count = sizeof buffer;
        return (image.*f)(op, null ? nullptr : buffer, op == SET || op == GET ? &count : size);
    };
}

std::vector<Member> Members()
{
    using R = QList<RATIONAL64>;
    using U = QList<URATIONAL64>;
    using L = QList<unsigned int>;
    using S = QList<unsigned short>;
    using B = QByteArray;
    using Levels = unsigned int (I::*)(Op, unsigned int, L*, unsigned int*);
    using BlackRationals = unsigned int (I::*)(Op, unsigned int, U*, unsigned int*);
    using WhiteShorts = unsigned int (I::*)(Op, unsigned int, S*, unsigned int*);
    return {
        {"DNGVersion", 50706, false, true, false, OfIFD0<SDNGVersion>(&I::DNGVersion)},
        {"DNGBackwardVersion", 50707, false, true, false, OfIFD0<SDNGVersion>(&I::DNGBackwardVersion)},
        {"UniqueCameraModel", 50708, false, true, true, OfIFD0<B>(&I::UniqueCameraModel)},
        {"ColorMatrix1", 50721, false, true, false, OfIFD0<R>(&I::ColorMatrix1)},
        {"ColorMatrix2", 50722, false, true, false, OfIFD0<R>(&I::ColorMatrix2)},
        {"CameraCalibration1", 50723, false, true, false, OfIFD0<R>(&I::CameraCalibration1)},
        {"CameraCalibration2", 50724, false, true, false, OfIFD0<R>(&I::CameraCalibration2)},
        {"AsShotPreProfileMatrix", 50832, false, true, false, OfIFD0<R>(&I::AsShotPreProfileMatrix)},
        {"CurrentPreProfileMatrix", 50834, false, true, false, OfIFD0<R>(&I::CurrentPreProfileMatrix)},
        {"AnalogBalance", 50727, false, true, false, OfIFD0<U>(&I::AnalogBalance)},
        {"AsShotNeutral", 50728, false, true, false, OfIFD0<U>(&I::AsShotNeutral)},
        {"BaselineExposure", 50730, false, true, false, OfIFD0<RATIONAL64>(&I::BaselineExposure)},
        {"BaselineNoise", 50731, false, true, false, OfIFD0<URATIONAL64>(&I::BaselineNoise)},
        {"BaselineSharpness", 50732, false, true, false, OfIFD0<URATIONAL64>(&I::BaselineSharpness)},
        {"LinearResponseLimit", 50734, false, true, false, OfIFD0<URATIONAL64>(&I::LinearResponseLimit)},
        {"ShadowScale", 50739, false, true, false, OfIFD0<URATIONAL64>(&I::ShadowScale)},
        {"CalibrationIlluminant1", 50778, false, true, false,
         OfIFD0<ECalibrationIlluminant>(&I::CalibrationIlluminant1)},
        {"CalibrationIlluminant2", 50779, false, true, false,
         OfIFD0<ECalibrationIlluminant>(&I::CalibrationIlluminant2)},
        {"AsShotICCProfile", 50831, false, true, false, Profile(&I::AsShotICCProfile)},
        {"CurrentICCProfile", 50833, false, true, false, Profile(&I::CurrentICCProfile)},
        {"CameraSerialNumber", 50735, false, true, true, OfIFD0<B>(&I::CameraSerialNumber)},
        {"RawDataUniqueID", 50781, false, true, false, OfIFD0<B>(&I::RawDataUniqueID)},
        {"BlackLevelRepeatDim", 50713, true, true, false, OfIFD<SBlackLevelRepeatDim>(&I::BlackLevelRepeatDim)},
        {"BlackLevel (LONG)", 50714, true, true, false, OfIFD<L>(static_cast<Levels>(&I::BlackLevel))},
        {"BlackLevel (RATIONAL)", 50714, true, true, false, OfIFD<U>(static_cast<BlackRationals>(&I::BlackLevel))},
        {"BlackLevelDeltaV", 50716, true, true, false, OfIFD<R>(&I::BlackLevelDeltaV)},
        {"WhiteLevel (SHORT)", 50717, true, true, false, OfIFD<S>(static_cast<WhiteShorts>(&I::WhiteLevel))},
        {"WhiteLevel (LONG)", 50717, true, true, false, OfIFD<L>(static_cast<Levels>(&I::WhiteLevel))},
        {"MaskedAreas", 50830, true, true, false, OfIFD<L>(&I::MaskedAreas)},
        {"CFARepeatPatternDim", 33421, true, false, false, OfIFD<SCFARepeatPatternDim>(&I::CFARepeatPatternDim)},
        {"CFAPattern", 33422, true, false, false, OfIFD<B>(&I::CFAPattern)},
        {"CFAPlaneColor", 50710, true, true, false, OfIFD<B>(&I::CFAPlaneColor)},
        {"CFALayout", 50711, true, true, false, OfIFD<unsigned short>(&I::CFALayout)},
        {"BayerGreenSplit", 50733, true, true, false, OfIFD<unsigned int>(&I::BayerGreenSplit)},
        {"DefaultScale", 50718, true, true, false, OfIFD<SDefaultScale>(&I::DefaultScale)},
        {"DefaultCropOrigin", 50719, true, true, false, OfIFD<SDefaultCropOrigin>(&I::DefaultCropOrigin)},
        {"DefaultCropSize", 50720, true, true, false, OfIFD<SDefaultCropSize>(&I::DefaultCropSize)},
        {"BestQualityScale", 50780, true, true, false, OfIFD<URATIONAL64>(&I::BestQualityScale)},
        {"AntiAliasStrength", 50738, true, true, false, OfIFD<URATIONAL64>(&I::AntiAliasStrength)},
        {"ActiveArea", 50829, true, true, false, OfIFD<SActiveArea>(&I::ActiveArea)},
    };
}

TEST_F(Dng, EveryAccessorFollowsTheProtocol)
{
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.name);
        const unsigned int ifd = m.takesIFD ? 1 : 0;
        for (const unsigned int op : {3u, 4u, 7u})
            EXPECT_EQ(m.call(image, static_cast<Op>(op), ifd, true, nullptr), 0u);
        EXPECT_EQ(m.call(image, SET, ifd, true, nullptr), ImageCode::kNullValue);
        EXPECT_EQ(m.call(image, GET, ifd, true, nullptr), ImageCode::kNullValue);

        // Absent.
        EXPECT_EQ(m.call(image, HAS, ifd, false, nullptr), TiffCode::kTagNotFound);
        EXPECT_EQ(m.call(image, GET, ifd, false, nullptr), m.text ? 0u : TiffCode::kTagNotFound);
        unsigned int size = 99;
        EXPECT_EQ(m.call(image, SIZE, ifd, false, &size), m.size ? TiffCode::kTagNotFound : ImageCode::kNotSupported);
        EXPECT_EQ(m.call(image, SIZE, ifd, false, nullptr), m.size ? ImageCode::kNullSize : ImageCode::kNotSupported);
        EXPECT_EQ(m.call(image, DELETE, ifd, false, nullptr), TiffCode::kTagNotFound);

        // Stored with a type no accessor of the tag takes.
        const unsigned short foreign = m.text ? TiffType::kByte : TiffType::kAscii;
        ASSERT_EQ(image.SetTag(ifd, m.tag, foreign, const_cast<char*>("xy"), 2), 0u);
        EXPECT_EQ(m.call(image, GET, ifd, false, nullptr), m.text ? 0u : TiffCode::kTagNotFound);

        // A default value written, read back, sized and removed; only that
        // one tag changes.
        EXPECT_EQ(m.call(image, SET, ifd, false, nullptr), 0u);
        EXPECT_EQ(m.call(image, HAS, ifd, false, nullptr), 0u);
        EXPECT_EQ(m.call(image, GET, ifd, false, nullptr), 0u);
        if (m.size) {
            EXPECT_EQ(m.call(image, SIZE, ifd, false, &size), 0u);
        }
        QList<unsigned short> tags;
        ASSERT_EQ(image.GetTagList(ifd, tags), 0u);
        EXPECT_EQ(tags, QList<unsigned short>{m.tag});
        EXPECT_EQ(image.GetTagList(1 - ifd, tags), 0u);
        EXPECT_TRUE(tags.isEmpty());
        EXPECT_EQ(m.call(image, DELETE, ifd, false, nullptr), 0u);
        EXPECT_EQ(image.HasTag(ifd, m.tag), TiffCode::kTagNotFound);

        // No such IFD, and an image with no IFD at all.
        if (m.takesIFD) {
            for (const Op op : {HAS, SET, GET, DELETE})
                EXPECT_EQ(m.call(image, op, 5, false, nullptr), TiffCode::kNoDirectory) << op;
        }
        CTIFFImageExpansion closed;
        EXPECT_EQ(m.call(closed, SET, 0, false, nullptr), TiffCode::kNoDirectory);
        EXPECT_EQ(m.call(closed, GET, 0, false, nullptr), m.text ? 0u : TiffCode::kNoDirectory);
    }
}

TEST_F(Dng, LevelsReadEveryStoredTypeIntoEitherForm)
{
    // BlackLevel: LONG and RATIONAL forms; a fraction counts in whole units
    // and a zero denominator reads 0.
    Store<URATIONAL64>(1, 50714, TiffType::kRational, {{1024, 4}, {100, 3}, {7, 0}});
    QList<unsigned int> whole = {9};
    EXPECT_EQ(image.BlackLevel(GET, 1, &whole, nullptr), 0u);
    EXPECT_EQ(whole, (QList<unsigned int>{256, 33, 0}));
    QList<URATIONAL64> fractions;
    EXPECT_EQ(image.BlackLevel(GET, 1, &fractions, nullptr), 0u);
    ASSERT_EQ(fractions.size(), 3);
    EXPECT_EQ(fractions[1].numerator, 100u);
    EXPECT_EQ(fractions[1].denominator, 3u);
    Store<unsigned short>(1, 50714, TiffType::kShort, {64, 256});
    EXPECT_EQ(image.BlackLevel(GET, 1, &whole, nullptr), 0u);
    EXPECT_EQ(whole, (QList<unsigned int>{64, 256}));
    EXPECT_EQ(image.BlackLevel(GET, 1, &fractions, nullptr), 0u);
    ASSERT_EQ(fractions.size(), 2);
    EXPECT_EQ(fractions[1].numerator, 256u);
    EXPECT_EQ(fractions[1].denominator, 1u);
    Store<RATIONAL64>(1, 50714, TiffType::kSRational, {{1, 1}});
    EXPECT_EQ(image.BlackLevel(GET, 1, &whole, nullptr), TiffCode::kTagNotFound);
    EXPECT_TRUE(whole.isEmpty());

    // Each form writes its own type.
    whole = {128, 130};
    EXPECT_EQ(image.BlackLevel(SET, 1, &whole, nullptr), 0u);
    EXPECT_EQ(Type(1, 50714), TiffType::kLong);
    fractions = {{512, 2}};
    EXPECT_EQ(image.BlackLevel(SET, 1, &fractions, nullptr), 0u);
    EXPECT_EQ(Type(1, 50714), TiffType::kRational);
    unsigned int size = 0;
    EXPECT_EQ(image.BlackLevel(SIZE, 1, &whole, &size), 0u);
    EXPECT_EQ(size, 8u);

    // WhiteLevel: the SHORT form keeps the low 16 bits of a LONG.
    Store<unsigned int>(1, 50717, TiffType::kLong, {70000});
    QList<unsigned short> shorts;
    EXPECT_EQ(image.WhiteLevel(GET, 1, &shorts, nullptr), 0u);
    EXPECT_EQ(shorts, QList<unsigned short>{4464});
    QList<unsigned int> longs;
    EXPECT_EQ(image.WhiteLevel(GET, 1, &longs, nullptr), 0u);
    EXPECT_EQ(longs, QList<unsigned int>{70000});
    shorts = {16383, 16000};
    EXPECT_EQ(image.WhiteLevel(SET, 1, &shorts, nullptr), 0u);
    EXPECT_EQ(Type(1, 50717), TiffType::kShort);
    EXPECT_EQ(image.WhiteLevel(GET, 1, &longs, nullptr), 0u);
    EXPECT_EQ(longs, (QList<unsigned int>{16383, 16000}));
    EXPECT_EQ(image.WhiteLevel(SET, 1, &longs, nullptr), 0u);
    EXPECT_EQ(Type(1, 50717), TiffType::kLong);
    Store<URATIONAL64>(1, 50717, TiffType::kRational, {{1, 1}});
    EXPECT_EQ(image.WhiteLevel(GET, 1, &shorts, nullptr), TiffCode::kTagNotFound);
    EXPECT_TRUE(shorts.isEmpty());

    // MaskedAreas on IFD 1 leaves the white level there alone.
    QList<unsigned int> areas = {0, 0, 8, 4000, 2992, 0, 3000, 4000};
    EXPECT_EQ(image.MaskedAreas(SET, 1, &areas, nullptr), 0u);
    EXPECT_EQ(Type(1, 50717), TiffType::kRational);
    EXPECT_EQ(image.MaskedAreas(GET, 1, &longs, nullptr), 0u);
    EXPECT_EQ(longs, areas);
}

TEST_F(Dng, ListsKeepSignsOrderAndLengthAndWidenShorts)
{
    QList<RATIONAL64> matrix;
    for (int i = 0; i < 9; ++i)
        matrix.append({(i % 2 ? -1 : 1) * (1000 + i), 10000});
    EXPECT_EQ(image.ColorMatrix1(SET, &matrix, nullptr), 0u);
    EXPECT_EQ(Type(0, 50721), TiffType::kSRational);
    unsigned int size = 0;
    EXPECT_EQ(image.ColorMatrix1(SIZE, nullptr, &size), 0u);
    EXPECT_EQ(size, 72u);
    QList<RATIONAL64> back;
    EXPECT_EQ(image.ColorMatrix1(GET, &back, nullptr), 0u);
    ASSERT_EQ(back.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(back[i].numerator, matrix[i].numerator);
        EXPECT_EQ(back[i].denominator, 10000);
    }
    // No count is checked: four entries are as good as nine.
    back = matrix.mid(0, 4);
    EXPECT_EQ(image.CameraCalibration2(SET, &back, nullptr), 0u);
    EXPECT_EQ(Count(0, 50724), 4u);

    Store<unsigned short>(0, 50728, TiffType::kShort, {256, 300, 512});
    QList<URATIONAL64> neutral;
    EXPECT_EQ(image.AsShotNeutral(GET, &neutral, nullptr), 0u);
    ASSERT_EQ(neutral.size(), 3);
    EXPECT_EQ(neutral[1].numerator, 300u);
    EXPECT_EQ(neutral[1].denominator, 1u);
    // AnalogBalance takes RATIONAL only.
    Store<unsigned short>(0, 50727, TiffType::kShort, {1, 1, 1});
    EXPECT_EQ(image.AnalogBalance(GET, &neutral, nullptr), TiffCode::kTagNotFound);
    EXPECT_TRUE(neutral.isEmpty());

    QList<RATIONAL64> empty;
    EXPECT_EQ(image.BlackLevelDeltaV(SET, 1, &empty, nullptr), 0u);
    EXPECT_EQ(image.BlackLevelDeltaV(SIZE, 1, nullptr, &size), 0u);
    EXPECT_EQ(size, 0u);
}

TEST_F(Dng, RecordsWantTheirTypeAndCountAndKeepTheDefaultOtherwise)
{
    struct Case
    {
        const char* name;
        std::function<void()> store;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"version of 3 bytes reads 0.0.0.0",
         [&] { Store<unsigned char>(0, 50706, TiffType::kByte, {1, 2, 3}); },
         [&] {
             SDNGVersion v;
             v.nVersion[0] = 9;
             EXPECT_EQ(image.DNGVersion(GET, &v, nullptr), TiffCode::kTagNotFound);
             EXPECT_EQ(v.nVersion[0], 0);
         }},
        {"version stored as SHORT leaves the record",
         [&] { Store<unsigned short>(0, 50707, TiffType::kShort, {1, 1, 0, 0}); },
         [&] {
             SDNGVersion v;
             v.nVersion[0] = 9;
             EXPECT_EQ(image.DNGBackwardVersion(GET, &v, nullptr), TiffCode::kTagNotFound);
             EXPECT_EQ(v.nVersion[0], 9);
         }},
        {"baseline exposure of count 2",
         [&] { Store<RATIONAL64>(0, 50730, TiffType::kSRational, {{-1, 2}, {1, 2}}); },
         [&] {
             RATIONAL64 v{5, 5};
             EXPECT_EQ(image.BaselineExposure(GET, &v, nullptr), TiffCode::kTagNotFound);
             EXPECT_EQ(v.numerator, 0);
             EXPECT_EQ(v.denominator, 1);
         }},
        {"repeat pattern stored as LONG",
         [&] { Store<unsigned int>(1, 33421, TiffType::kLong, {2, 2}); },
         [&] {
             SCFARepeatPatternDim v{7, 7};
             EXPECT_EQ(image.CFARepeatPatternDim(GET, 1, &v, nullptr), TiffCode::kTagNotFound);
             EXPECT_EQ(v.nRows + v.nCols, 0);
         }},
        {"crop origin of LONG count 3",
         [&] { Store<unsigned int>(1, 50719, TiffType::kLong, {16, 8, 4}); },
         [&] {
             SDefaultCropOrigin v{{5, 5}, {5, 5}};
             EXPECT_EQ(image.DefaultCropOrigin(GET, 1, &v, nullptr), TiffCode::kTagNotFound);
             EXPECT_EQ(v.rHorizontal.numerator, 0u);
             EXPECT_EQ(v.rVertical.denominator, 1u);
         }},
        {"crop origin of SHORT reads v/1",
         [&] { Store<unsigned short>(1, 50719, TiffType::kShort, {16, 8}); },
         [&] {
             SDefaultCropOrigin v;
             EXPECT_EQ(image.DefaultCropOrigin(GET, 1, &v, nullptr), 0u);
             EXPECT_EQ(v.rHorizontal.numerator, 16u);
             EXPECT_EQ(v.rVertical.numerator, 8u);
             EXPECT_EQ(v.rVertical.denominator, 1u);
         }},
        {"active area of SHORT is widened",
         [&] { Store<unsigned short>(1, 50829, TiffType::kShort, {0, 0, 3000, 4000}); },
         [&] {
             SActiveArea v;
             EXPECT_EQ(image.ActiveArea(GET, 1, &v, nullptr), 0u);
             EXPECT_EQ(v.nBottom, 3000u);
             EXPECT_EQ(v.nRight, 4000u);
         }},
        {"active area of RATIONAL",
         [&] { Store<URATIONAL64>(1, 50829, TiffType::kRational, {{0, 1}, {0, 1}, {1, 1}, {1, 1}}); },
         [&] {
             SActiveArea v{1, 1, 1, 1};
             EXPECT_EQ(image.ActiveArea(GET, 1, &v, nullptr), TiffCode::kTagNotFound);
             EXPECT_EQ(v.nTop + v.nLeft + v.nBottom + v.nRight, 0u);
         }},
        {"first illuminant of count 2",
         [&] { Store<unsigned short>(0, 50778, TiffType::kShort, {21, 17}); },
         [&] {
             ECalibrationIlluminant v = IlluminantD50;
             EXPECT_EQ(image.CalibrationIlluminant1(GET, &v, nullptr), TiffCode::kTagNotFound);
             EXPECT_EQ(v, IlluminantUnknown);
         }},
        {"second illuminant takes the first of any count",
         [&] { Store<unsigned short>(0, 50779, TiffType::kShort, {21, 17}); },
         [&] {
             ECalibrationIlluminant v = IlluminantD50;
             EXPECT_EQ(image.CalibrationIlluminant2(GET, &v, nullptr), 0u);
             EXPECT_EQ(v, IlluminantD65);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        c.check();
    }
}

TEST_F(Dng, ValuesWrittenAreTheTypesAndCountsOfTheirTags)
{
    SDNGVersion version;
    const unsigned char v1100[4] = {1, 1, 0, 0};
    std::memcpy(version.nVersion, v1100, 4);
    EXPECT_EQ(image.DNGVersion(SET, &version, nullptr), 0u);
    RATIONAL64 exposure{-1, 2};
    EXPECT_EQ(image.BaselineExposure(SET, &exposure, nullptr), 0u);
    ECalibrationIlluminant d65 = static_cast<ECalibrationIlluminant>(0x10000 + IlluminantD65);
    EXPECT_EQ(image.CalibrationIlluminant1(SET, &d65, nullptr), 0u);
    QByteArray model("abc");
    EXPECT_EQ(image.UniqueCameraModel(SET, &model, nullptr), 0u);
    SCFARepeatPatternDim dim{2, 2};
    EXPECT_EQ(image.CFARepeatPatternDim(SET, 1, &dim, nullptr), 0u);
    QByteArray pattern("\x00\x01\x01\x02", 4);
    EXPECT_EQ(image.CFAPattern(SET, 1, &pattern, nullptr), 0u);
    unsigned int split = 250;
    EXPECT_EQ(image.BayerGreenSplit(SET, 1, &split, nullptr), 0u);
    SDefaultCropSize crop{{4000, 1}, {3000, 1}};
    EXPECT_EQ(image.DefaultCropSize(SET, 1, &crop, nullptr), 0u);
    SDefaultCropOrigin origin{{16, 1}, {8, 1}};
    EXPECT_EQ(image.DefaultCropOrigin(SET, 1, &origin, nullptr), 0u);
    SActiveArea area{0, 0, 3000, 4000};
    EXPECT_EQ(image.ActiveArea(SET, 1, &area, nullptr), 0u);

    struct Written
    {
        unsigned int ifd;
        unsigned short tag;
        unsigned short type;
        unsigned int count;
        unsigned int bytes; // SIZE
    };
    const Written written[] = {
        {0, 50706, TiffType::kByte, 4, 4},       {0, 50730, TiffType::kSRational, 1, 8},
        {0, 50778, TiffType::kShort, 1, 2},      {0, 50708, TiffType::kAscii, 4, 4},
        {1, 33421, TiffType::kShort, 2, 4},      {1, 33422, TiffType::kByte, 4, 4},
        {1, 50733, TiffType::kLong, 1, 4},       {1, 50720, TiffType::kRational, 2, 16},
        {1, 50829, TiffType::kLong, 4, 16},
    };
    for (const Written& w : written) {
        SCOPED_TRACE(w.tag);
        EXPECT_EQ(Type(w.ifd, w.tag), w.type);
        EXPECT_EQ(Count(w.ifd, w.tag), w.count);
        unsigned int bytes = 0;
        EXPECT_EQ(image.GetTagDataByteCounts(w.ifd, w.tag, bytes), 0u);
        EXPECT_EQ(bytes, w.bytes);
    }

    // Saved and reopened, every value reads back.
    ASSERT_EQ(image.Close(), 0u);
    CTIFFImageExpansion reopened;
    ASSERT_EQ(reopened.Open(dir.filePath("d.dng")), 0u);
    SDNGVersion versionBack;
    EXPECT_EQ(reopened.DNGVersion(GET, &versionBack, nullptr), 0u);
    EXPECT_EQ(std::memcmp(versionBack.nVersion, v1100, 4), 0);
    RATIONAL64 exposureBack{};
    EXPECT_EQ(reopened.BaselineExposure(GET, &exposureBack, nullptr), 0u);
    EXPECT_EQ(exposureBack.numerator, -1);
    EXPECT_EQ(exposureBack.denominator, 2);
    ECalibrationIlluminant illuminant = IlluminantUnknown;
    EXPECT_EQ(reopened.CalibrationIlluminant1(GET, &illuminant, nullptr), 0u);
    EXPECT_EQ(illuminant, IlluminantD65);
    QByteArray modelBack;
    EXPECT_EQ(reopened.UniqueCameraModel(GET, &modelBack, nullptr), 0u);
    EXPECT_EQ(modelBack, QByteArray("abc\0", 4));
    QByteArray patternBack;
    EXPECT_EQ(reopened.CFAPattern(GET, 1, &patternBack, nullptr), 0u);
    EXPECT_EQ(patternBack, pattern);
    SDefaultCropSize cropBack;
    EXPECT_EQ(reopened.DefaultCropSize(GET, 1, &cropBack, nullptr), 0u);
    EXPECT_EQ(cropBack.rHorizontal.numerator, 4000u);
    EXPECT_EQ(cropBack.rVertical.numerator, 3000u);
    SActiveArea areaBack;
    EXPECT_EQ(reopened.ActiveArea(GET, 1, &areaBack, nullptr), 0u);
    EXPECT_EQ(areaBack.nBottom, 3000u);
    EXPECT_EQ(areaBack.nRight, 4000u);
    unsigned int splitBack = 0;
    EXPECT_EQ(reopened.BayerGreenSplit(GET, 1, &splitBack, nullptr), 0u);
    EXPECT_EQ(splitBack, 250u);
}

TEST_F(Dng, ProfilesFillOnlyABufferLargeEnough)
{
    QByteArray profile(300, '\0');
    for (int i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<char>(i * 13);
    unsigned int count = 300;
    EXPECT_EQ(image.CurrentICCProfile(SET, profile.data(), &count), 0u);
    EXPECT_EQ(Type(0, 50833), ImageType::kUndefined);
    EXPECT_EQ(image.CurrentICCProfile(SET, profile.data(), nullptr), ImageCode::kNullValue);
    unsigned int size = 0;
    EXPECT_EQ(image.CurrentICCProfile(SIZE, nullptr, &size), 0u);
    EXPECT_EQ(size, 300u);

    QByteArray buffer(300, '\x55');
    unsigned int capacity = 299;
    EXPECT_EQ(image.CurrentICCProfile(GET, buffer.data(), &capacity), ImageCode::kBufferTooSmall);
    EXPECT_EQ(buffer, QByteArray(300, '\x55'));
    EXPECT_EQ(image.CurrentICCProfile(GET, buffer.data(), nullptr), ImageCode::kNullValue);
    capacity = 300;
    EXPECT_EQ(image.CurrentICCProfile(GET, buffer.data(), &capacity), 0u);
    EXPECT_EQ(buffer, profile);

    // An empty profile, or one stored as BYTE, is not a profile.
    count = 0;
    EXPECT_EQ(image.AsShotICCProfile(SET, profile.data(), &count), 0u);
    EXPECT_EQ(image.AsShotICCProfile(GET, buffer.data(), &capacity), TiffCode::kTagNotFound);
    ASSERT_EQ(image.SetTag(0, 50831, TiffType::kByte, profile.data(), 4), 0u);
    EXPECT_EQ(image.AsShotICCProfile(GET, buffer.data(), &capacity), TiffCode::kTagNotFound);
}

} // namespace
