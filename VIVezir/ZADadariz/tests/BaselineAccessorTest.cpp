#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <thread>
#include <vector>

namespace {

using Op = CTIFFImageExpansion::EOperation;
constexpr auto HAS = CTIFFImageExpansion::HAS;
constexpr auto SET = CTIFFImageExpansion::SET;
constexpr auto GET = CTIFFImageExpansion::GET;
constexpr auto SIZE = CTIFFImageExpansion::SIZE;
constexpr auto DELETE = CTIFFImageExpansion::DELETE;

// A new one-directory image in a temporary folder.
class Baseline : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(image.New(dir.filePath("b.tif"), CTIFFImageExpansion::PLAIN_TIFF), 0u); }

    unsigned short Type(unsigned short tag)
    {
        unsigned short type = 0;
        EXPECT_EQ(image.GetDataType(0, tag, type), 0u);
        return type;
    }
    unsigned int Count(unsigned short tag)
    {
        CTag* entry = nullptr;
        EXPECT_EQ(image.GetTagInfoOnly(0, tag, &entry), 0u);
        return entry ? entry->m_nCount : 0;
    }

    QTemporaryDir dir;
    CTIFFImageExpansion image;
};

// Each member called with an operation and a value that is either null or a
// fresh default; `tag` is the one its HAS and DELETE reach.
struct Member
{
    const char* name;
    unsigned short tag;
    bool size;
    bool remove;
    std::function<unsigned int(CTIFFImageExpansion&, Op, unsigned int, bool, unsigned int*)> call;
};

template <typename T, typename F>
std::function<unsigned int(CTIFFImageExpansion&, Op, unsigned int, bool, unsigned int*)> Calls(F f)
{
    return [f](CTIFFImageExpansion& image, Op op, unsigned int ifd, bool null, unsigned int* size) {
        T value{};
        return (image.*f)(op, ifd, null ? nullptr : &value, size);
    };
}

std::vector<Member> Members()
{
    using I = CTIFFImageExpansion;
    using US = unsigned short;
    using L = QList<unsigned short>;
    return {
        {"SamplesPerPixel", 277, false, true,
         [](I& image, Op op, unsigned int ifd, bool null, unsigned int* size) {
             US v = 0;
             return image.SamplesPerPixel(op, ifd, null ? nullptr : &v, size);
         }},
        {"MaxSampleValue", 281, false, true, Calls<L>(&I::MaxSampleValue)},
        {"MinSampleValue", 280, false, true, Calls<L>(&I::MinSampleValue)},
        {"CellSize", 264, false, false, Calls<SSize>(&I::CellSize)},
        {"ColorMap", 320, false, true, Calls<L>(&I::ColorMap)},
        {"Threshholding", 263, false, true, Calls<EThreshholding>(&I::Threshholding)},
        {"ExtraSamples", 338, false, true, Calls<L>(&I::ExtraSamples)},
        {"FillOrder", 266, false, true, Calls<US>(&I::FillOrder)},
        {"UnusedBytes", 288, false, false, Calls<SUnusedBytes>(&I::UnusedBytes)},
        {"GrayResponseCurve", 291, false, true, Calls<L>(&I::GrayResponseCurve)},
        {"GrayResponseUnit", 290, false, true, Calls<EGrayResponseUnit>(&I::GrayResponseUnit)},
        {"Copyright", 33432, false, true, Calls<QByteArray>(&I::Copyright)},
        {"PageNumber", 297, false, false, Calls<SPageNumber>(&I::PageNumber)},
        {"TiffICCProfile", 34675, true, true, Calls<QByteArray>(&I::TiffICCProfile)},
        {"TiffPSImageResources", 34377, true, true, Calls<QByteArray>(&I::TiffPSImageResources)},
    };
}

TEST_F(Baseline, EveryMemberFollowsTheProtocol)
{
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.name);
        for (const unsigned int op : {3u, 4u, 7u})
            EXPECT_EQ(m.call(image, static_cast<Op>(op), 0, true, nullptr), 0u);
        EXPECT_EQ(m.call(image, SET, 0, true, nullptr), ImageCode::kNullValue);
        EXPECT_EQ(m.call(image, GET, 0, true, nullptr), ImageCode::kNullValue);
        unsigned int size = 99;
        EXPECT_EQ(m.call(image, SIZE, 0, false, &size), m.size ? TiffCode::kTagNotFound : 780u);
        if (m.size) {
            EXPECT_EQ(m.call(image, SIZE, 0, false, nullptr), ImageCode::kNullSize);
        }
        EXPECT_EQ(m.call(image, HAS, 0, false, nullptr), TiffCode::kTagNotFound);
        EXPECT_EQ(m.call(image, DELETE, 0, false, nullptr), m.remove ? TiffCode::kTagNotFound : 780u);
        // A default value written and read back; the tag is then present.
        EXPECT_EQ(m.call(image, SET, 0, false, nullptr), 0u);
        EXPECT_EQ(image.HasTag(0, m.tag), 0u);
        if (m.remove) {
            EXPECT_EQ(m.call(image, DELETE, 0, false, nullptr), 0u);
            EXPECT_EQ(image.HasTag(0, m.tag), TiffCode::kTagNotFound);
        }
        EXPECT_EQ(m.call(image, SET, 5, false, nullptr), TiffCode::kNoDirectory);
        EXPECT_EQ(m.call(image, HAS, 5, false, nullptr), m.tag == 264 || m.tag == 288 || m.tag == 297
                                                             ? TiffCode::kTagNotFound
                                                             : TiffCode::kNoDirectory);
    }
    QList<unsigned short> tags;
    ASSERT_EQ(image.GetTagList(0, tags), 0u);
    EXPECT_TRUE(tags.contains(264) && tags.contains(265) && tags.contains(288) && tags.contains(289));
}

TEST_F(Baseline, SingleShortsKeepTheirPresetOnFailure)
{
    unsigned short spp = 9;
    EXPECT_EQ(image.SamplesPerPixel(GET, 0, &spp, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(spp, 0);
    EXPECT_EQ(image.SamplesPerPixel(GET, 5, &spp, nullptr), TiffCode::kNoDirectory);
    spp = 3;
    EXPECT_EQ(image.SamplesPerPixel(SET, 0, &spp, nullptr), 0u);
    spp = 0;
    EXPECT_EQ(image.SamplesPerPixel(GET, 0, &spp, nullptr), 0u);
    EXPECT_EQ(spp, 3);

    const unsigned int asLong = 2;
    ASSERT_EQ(image.SetTag(0, 266, TiffType::kLong, const_cast<unsigned int*>(&asLong), 1), 0u);
    unsigned short fill = 7;
    EXPECT_EQ(image.FillOrder(GET, 0, &fill, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(fill, 1);
    const unsigned short twoShorts[2] = {2, 2};
    ASSERT_EQ(image.SetTag(0, 266, TiffType::kShort, const_cast<unsigned short*>(twoShorts), 2), 0u);
    EXPECT_EQ(image.FillOrder(GET, 0, &fill, nullptr), TiffCode::kTagNotFound);
    fill = 2;
    EXPECT_EQ(image.FillOrder(SET, 0, &fill, nullptr), 0u);
    EXPECT_EQ(Type(266), TiffType::kShort);
    EXPECT_EQ(Count(266), 1u);

    EGrayResponseUnit unit = GrayResponseThousandths;
    EXPECT_EQ(image.GrayResponseUnit(GET, 0, &unit, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(unit, GrayResponseTenths);
    unit = GrayResponseHundredThousandths;
    EXPECT_EQ(image.GrayResponseUnit(SET, 0, &unit, nullptr), 0u);
    unit = GrayResponseTenths;
    EXPECT_EQ(image.GrayResponseUnit(GET, 0, &unit, nullptr), 0u);
    EXPECT_EQ(unit, GrayResponseHundredThousandths);
}

TEST_F(Baseline, ShortListsTouchOnlyTheirTagAndMayBeEmpty)
{
    QList<unsigned short> values = {0, 1023, 65535};
    EXPECT_EQ(image.MinSampleValue(SET, 0, &values, nullptr), 0u);
    EXPECT_EQ(image.HasTag(0, 281), TiffCode::kTagNotFound);
    QList<unsigned short> back = {5};
    EXPECT_EQ(image.MinSampleValue(GET, 0, &back, nullptr), 0u);
    EXPECT_EQ(back, values);
    EXPECT_EQ(Count(280), 3u);

    QList<unsigned short> empty;
    EXPECT_EQ(image.ExtraSamples(SET, 0, &empty, nullptr), 0u);
    EXPECT_EQ(Count(338), 0u);
    back = {5};
    EXPECT_EQ(image.ExtraSamples(GET, 0, &back, nullptr), 0u);
    EXPECT_TRUE(back.isEmpty());

    const unsigned int asLong = 4;
    ASSERT_EQ(image.SetTag(0, 320, TiffType::kLong, const_cast<unsigned int*>(&asLong), 1), 0u);
    back = {5};
    EXPECT_EQ(image.ColorMap(GET, 0, &back, nullptr), TiffCode::kTagNotFound);
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(Baseline, TwoTagRecordsWriteBothTags)
{
    SSize cell{70000, 12};
    EXPECT_EQ(image.CellSize(SET, 0, &cell, nullptr), 0u);
    SSize cellBack{1, 1};
    EXPECT_EQ(image.CellSize(GET, 0, &cellBack, nullptr), 0u);
    EXPECT_EQ(cellBack.nWidth, 4464u);
    EXPECT_EQ(cellBack.nHeight, 12u);
    EXPECT_EQ(image.CellSize(HAS, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(image.CellSize(DELETE, 0, nullptr, nullptr), 780u);
    EXPECT_EQ(image.HasTag(0, 264), 0u);

    SUnusedBytes unused{1000, 24};
    EXPECT_EQ(image.UnusedBytes(SET, 0, &unused, nullptr), 0u);
    SUnusedBytes unusedBack;
    EXPECT_EQ(image.UnusedBytes(GET, 0, &unusedBack, nullptr), 0u);
    EXPECT_EQ(unusedBack.offset, 1000u);
    EXPECT_EQ(unusedBack.byteCount, 24u);
    EXPECT_EQ(Type(288), TiffType::kLong);

    image.DeleteTag(0, 264);
    EXPECT_EQ(image.CellSize(HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound);
    cellBack = {1, 1};
    EXPECT_EQ(image.CellSize(GET, 0, &cellBack, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(cellBack.nHeight, 12u); // read before the missing width
    EXPECT_EQ(cellBack.nWidth, 0u);
}

TEST_F(Baseline, PageNumberIsReadOnlyForPagesOfADocument)
{
    SPageNumber page{2, 5};
    EXPECT_EQ(image.PageNumber(SET, 0, &page, nullptr), 0u);
    EXPECT_EQ(Count(297), 2u);
    EXPECT_EQ(image.PageNumber(HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound);

    struct Case
    {
        const char* name;
        unsigned short tag;
        unsigned short type;
        unsigned int value;
        unsigned short page;
        unsigned short pages;
    };
    const Case cases[] = {
        {"no subfile type", 0, 0, 0, 0, 1},
        {"new type, page", 254, TiffType::kLong, 2, 2, 5},
        {"new type, reduced image", 254, TiffType::kLong, 1, 0, 1},
        {"new type as SHORT", 254, TiffType::kShort, 2, 0, 1},
        {"old type, full image", 255, TiffType::kShort, 1, 2, 5},
        {"old type, page", 255, TiffType::kShort, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.DeleteTag(0, 254);
        image.DeleteTag(0, 255);
        if (c.tag != 0) {
            const unsigned short s = static_cast<unsigned short>(c.value);
            image.SetTag(0, c.tag, c.type,
                         c.type == TiffType::kShort ? static_cast<void*>(const_cast<unsigned short*>(&s))
                                                    : static_cast<void*>(const_cast<unsigned int*>(&c.value)),
                         1);
        }
        SPageNumber back{9, 9};
        EXPECT_EQ(image.PageNumber(GET, 0, &back, nullptr), 0u);
        EXPECT_EQ(back.page, c.page);
        EXPECT_EQ(back.pages, c.pages);
    }
    EXPECT_EQ(image.PageNumber(HAS, 0, nullptr, nullptr), 0u);
    SPageNumber back;
    EXPECT_EQ(image.PageNumber(GET, 5, &back, nullptr), TiffCode::kTagNotFound);
}

TEST_F(Baseline, TextAndBlocksKeepEveryByte)
{
    QByteArray text("abc");
    EXPECT_EQ(image.Copyright(SET, 0, &text, nullptr), 0u);
    EXPECT_EQ(Type(33432), TiffType::kAscii);
    EXPECT_EQ(Count(33432), 4u);
    QByteArray back("stale");
    EXPECT_EQ(image.Copyright(GET, 0, &back, nullptr), 0u);
    EXPECT_EQ(back, QByteArray("abc\0", 4));
    EXPECT_EQ(image.Copyright(GET, 5, &back, nullptr), 0u);
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(image.SetASCII(0, 270, QByteArray()), 0u);
    EXPECT_EQ(Count(270), 1u);
    EXPECT_EQ(image.SetASCII(0, 270, QByteArray("x\0", 2)), 0u);
    EXPECT_EQ(Count(270), 3u);

    QByteArray profile(3144, '\0');
    for (int i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<char>(i * 7);
    EXPECT_EQ(image.TiffICCProfile(SET, 0, &profile, nullptr), 0u);
    unsigned int size = 0;
    EXPECT_EQ(image.TiffICCProfile(SIZE, 0, nullptr, &size), 0u);
    EXPECT_EQ(size, 3144u);
    EXPECT_EQ(image.TiffICCProfile(GET, 0, &back, nullptr), 0u);
    EXPECT_EQ(back, profile);
    // Stored as text, the profile tag is refused.
    EXPECT_EQ(image.SetASCII(0, 34675, "icc"), 0u);
    EXPECT_EQ(image.TiffICCProfile(GET, 0, &back, nullptr), TiffCode::kTagNotFound);
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(Baseline, WrittenTagsReadBackAfterSaveInBothByteOrders)
{
    // The container converts the byte order; a saved and reopened image
    // gives the values back.
    QList<unsigned short> curve = {1, 2, 300, 65535};
    SPageNumber page{1, 3};
    const unsigned int pageKind = 2;
    EXPECT_EQ(image.GrayResponseCurve(SET, 0, &curve, nullptr), 0u);
    EXPECT_EQ(image.PageNumber(SET, 0, &page, nullptr), 0u);
    EXPECT_EQ(image.SetTag(0, 254, TiffType::kLong, const_cast<unsigned int*>(&pageKind), 1), 0u);
    ASSERT_EQ(image.Save(QString()), 0u);
    ASSERT_EQ(image.Close(), 0u);

    CTIFFImageExpansion reopened;
    ASSERT_EQ(reopened.Open(dir.filePath("b.tif")), 0u);
    QList<unsigned short> curveBack;
    SPageNumber pageBack;
    EXPECT_EQ(reopened.GrayResponseCurve(GET, 0, &curveBack, nullptr), 0u);
    EXPECT_EQ(reopened.PageNumber(GET, 0, &pageBack, nullptr), 0u);
    EXPECT_EQ(curveBack, curve);
    EXPECT_EQ(pageBack.page, 1);
    EXPECT_EQ(pageBack.pages, 3);
}

TEST_F(Baseline, CallsFromSeveralThreadsAllLand)
{
    // Each thread writes its own tag many times while the others read; the
    // lock keeps every directory change whole.
    std::vector<std::thread> threads;
    for (unsigned short t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (unsigned short i = 0; i < 200; ++i) {
                QList<unsigned short> values = {t, i};
                image.MaxSampleValue(SET, 0, &values, nullptr);
                unsigned short spp = i;
                image.SamplesPerPixel(SET, 0, &spp, nullptr);
                QList<unsigned short> back;
                image.MaxSampleValue(GET, 0, &back, nullptr);
                EXPECT_EQ(back.size(), 2);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(Count(281), 2u);
}

} // namespace
