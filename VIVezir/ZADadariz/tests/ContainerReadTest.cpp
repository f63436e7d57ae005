#include "CTIFFImage.h"
#include "Limits.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using TiffTest::Bytes;
using TiffTest::Entry;

namespace {

// IFD 0 at 8: a SHORT inline (258), two SHORTs inline, a LONG pair in a value
// area at 100 and a 5-byte ASCII value area at 110.
QByteArray SmallFile(bool big)
{
    Bytes b(big);
    b.Header(8);
    b.Directory(8, {{256, 3, 1, 0x0102}, {258, 3, 2, 0x00080010}, {273, 4, 2, 100}, {305, 2, 5, 110}}, 0);
    b.At(100);
    b.U32(0x01020304);
    b.U32(70000);
    b.At(110);
    b.Raw({'h', 'e', 'l', 'l', 'o'});
    return b.Data();
}

} // namespace

TEST(ContainerRead, ValuesComeBackInProcessorOrderForBothByteOrders)
{
    for (const bool big : {false, true}) {
        QTemporaryDir dir;
        CTIFFImage image;
        ASSERT_EQ(image.Open(TiffTest::WriteFile(dir, "f.tif", SmallFile(big))), 0u) << big;
        bool swap = !big;
        EXPECT_EQ(image.DataMustBeSwaped(swap), 0u);
        EXPECT_EQ(swap, big);

        unsigned short type = 0;
        unsigned int count = 0;
        void* data = nullptr;
        ASSERT_EQ(image.GetTag(0u, 256, type, &data, count), 0u);
        EXPECT_EQ(*static_cast<unsigned short*>(data), 0x0102) << big; // 258
        ASSERT_EQ(image.GetTag(0u, 258, type, &data, count), 0u);
        EXPECT_EQ(static_cast<unsigned short*>(data)[0], 0x0010);
        EXPECT_EQ(static_cast<unsigned short*>(data)[1], 0x0008);
        unsigned int offset = 0;
        EXPECT_EQ(image.GetTagDataOffset(0, 258, type, offset, count), TiffCode::kInlineValue); // 4 bytes: inline
        ASSERT_EQ(image.GetTag(0u, 273, type, &data, count), 0u);
        EXPECT_EQ(static_cast<unsigned int*>(data)[0], 0x01020304u);
        EXPECT_EQ(static_cast<unsigned int*>(data)[1], 70000u);
        ASSERT_EQ(image.GetTag(0u, 305, type, &data, count), 0u); // 5 bytes: value area
        EXPECT_EQ(std::memcmp(data, "hello", 5), 0);
        EXPECT_EQ(image.GetTagDataOffset(0, 305, type, offset, count), 0u);
        EXPECT_EQ(offset, 110u);
        EXPECT_EQ(image.GetTag(0u, 999, type, &data, count), TiffCode::kTagNotFound);
        EXPECT_EQ(type, 7);
        EXPECT_EQ(count, 0u);
    }
}

TEST(ContainerRead, OpenRefusesBrokenHeadersAndFirstDirectories)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        unsigned int code;
    };
    Bytes badOrder(false);
    badOrder.Header(8);
    QByteArray badOrderData = badOrder.Data();
    badOrderData[0] = 'X';
    Bytes badId(false);
    badId.Header(8);
    badId.At(2);
    badId.U16(43);
    Bytes empty(false);
    empty.Header(8);
    empty.Directory(8, {}, 0);
    Bytes outside(false);
    outside.Header(5000);
    Bytes zeroTag(false);
    zeroTag.Header(8);
    zeroTag.Directory(8, {{0, 3, 1, 1}}, 0);
    const Case cases[] = {
        {"short header", QByteArray("II*\0", 4), TiffCode::kEndOfFile},
        {"byte order neither II nor MM", badOrderData, TiffCode::kBadByteOrder},
        {"identification not 42", badId.Data(), TiffCode::kBadIdentification},
        {"first directory without entries", empty.Data(), TiffCode::kTreeRead},
        {"first directory beyond the file", outside.Data(), TiffCode::kTreeRead},
        {"entry with tag number 0", zeroTag.Data(), TiffCode::kTreeRead},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        CTIFFImage image;
        EXPECT_EQ(image.Open(TiffTest::WriteFile(dir, "f.tif", c.data)), c.code) << c.name;
        EXPECT_FALSE(image.IsOpen()) << c.name;
    }
    CTIFFImage image;
    EXPECT_EQ(image.Open(QStringLiteral("/nonexistent/none.tif")), 0u);
    EXPECT_FALSE(image.IsOpen());
}

TEST(ContainerRead, DirectoryTreeIsReadDepthFirstOnceAndBrokenBranchesAreDropped)
{
    // IFD 0 (8) -> next 100 (empty: dropped with its chain); children 200, 300;
    // child 200 chains to 400, which points back to IFD 0 (a loop).
    Bytes b(false);
    b.Header(8);
    b.Directory(8, {{256, 3, 1, 1}, {330, 4, 2, 500}}, 100);
    b.Directory(100, {}, 150);
    b.Directory(150, {{256, 3, 1, 9}}, 0);
    b.Directory(200, {{256, 3, 1, 2}}, 400);
    b.Directory(300, {{256, 3, 1, 3}}, 0);
    b.Directory(400, {{256, 3, 1, 4}}, 8);
    b.At(500);
    b.U32(200);
    b.U32(300);
    QTemporaryDir dir;
    CTIFFImage image;
    ASSERT_EQ(image.Open(TiffTest::WriteFile(dir, "f.tif", b.Data())), 0u);
    ASSERT_EQ(image.IFDCount(), 4u);
    const unsigned int expected[] = {8, 200, 400, 300};
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(image.GetIFD(i)->m_Tree.m_nIdentity, expected[i]) << i;
    EXPECT_EQ(image.GetIFDSize(8), 2u * 12 + 6);
    EXPECT_EQ(image.GetIFDSize(12345), 0u);
}

TEST(ContainerRead, AVeryLongChainOpensWithoutExhaustingStackOrMemory)
{
    Bytes b(false);
    constexpr unsigned int kDirectories = 20000;
    b.Header(8);
    for (unsigned int i = 0; i < kDirectories; ++i) {
        const unsigned int at = 8 + i * 18;
        b.Directory(at, {{256, 3, 1, i & 0xFFFF}}, i + 1 < kDirectories ? at + 18 : 0);
    }
    QTemporaryDir dir;
    CTIFFImage image;
    ASSERT_EQ(image.Open(TiffTest::WriteFile(dir, "f.tif", b.Data())), 0u);
    EXPECT_EQ(image.IFDCount(), unsigned(TiffLimits::kMaxDirectories));
}

TEST(ContainerRead, UntrustworthyValueAreasAnswerCodesBeforeAllocating)
{
    Bytes b(false);
    b.Header(8);
    // 270: area beyond the end; 271: count x 8 passes 32 bits; 273/279: a
    // strip that lies beyond the end; 324/325: tiles whose total is larger
    // than the file.
    b.Directory(8,
                {{270, 2, 20, 100000},
                 {271, 12, 0x40000000, 8},
                 {273, 4, 1, 40},
                 {279, 4, 1, 0x7FFFFFFF},
                 {324, 4, 2, 120},
                 {325, 4, 2, 128}},
                0);
    b.At(120);
    b.U32(8);
    b.U32(8);
    b.U32(100); // each fits in the 136-byte file, both together do not
    b.U32(100);
    QTemporaryDir dir;
    CTIFFImage image;
    ASSERT_EQ(image.Open(TiffTest::WriteFile(dir, "f.tif", b.Data())), 0u);
    CTag* tag = nullptr;
    EXPECT_EQ(image.GetTag(0u, 270, &tag), TiffCode::kEndOfFile);
    EXPECT_EQ(image.HasTag(0u, 270), 0u); // stays, unloaded
    EXPECT_EQ(image.GetTag(0u, 271, &tag), TiffCode::kValueTooLarge);
    unsigned int bytes = 0;
    EXPECT_EQ(image.GetTagDataByteCounts(0, 271, bytes), TiffCode::kValueTooLarge);
    EXPECT_EQ(image.GetFarDataStrip(0), TiffCode::kFarDataUnreadable);
    EXPECT_EQ(image.GetFarDataTileField(0), TiffCode::kFarDataUnreadable);
    QList<QByteArray> blocks;
    EXPECT_EQ(image.ReadFarDataFromFile(image.GetInternalQFileObject(), blocks, {1, 2}, {1}),
              TiffCode::kAreaListMismatch);
    QByteArray range;
    EXPECT_EQ(image.ReadFromFileAddress(range, 0xFFFFFFF0u, 100), TiffCode::kEndOfFile);
    void* none = nullptr;
    EXPECT_EQ(image.ReadFromFileAddress(&none, 0, 4), TiffCode::kNullBuffer);
}

TEST(ContainerRead, ExifGpsAndInteropDirectoriesAreHeld)
{
    Bytes b(true);
    b.Header(8);
    b.Directory(8, {{256, 3, 1, 5}, {34665, 4, 1, 100}, {34853, 4, 1, 200}}, 0);
    b.Directory(100, {{33434, 4, 1, 7}, {40965, 4, 1, 300}}, 0);
    b.Directory(200, {{1, 2, 2, 0x4E000000}}, 0); // GPSLatitudeRef "N"
    b.Directory(300, {{1, 2, 4, 0x52393800}}, 0); // "R98"
    QTemporaryDir dir;
    CTIFFImage image;
    ASSERT_EQ(image.Open(TiffTest::WriteFile(dir, "f.tif", b.Data())), 0u);
    EXPECT_EQ(image.IFDCount(), 1u);
    ASSERT_NE(image.GetExifIFD(), nullptr);
    EXPECT_EQ(image.HasExifTag(33434), 0u);
    EXPECT_EQ(image.GetIFD(0)->m_mapLinked.count(34853), 1u);
    EXPECT_EQ(image.GetExifIFD()->m_mapLinked.count(40965), 1u);
}

TEST(ContainerEdit, SettingEntriesAndAddingDirectories)
{
    QTemporaryDir dir;
    CTIFFImage image;
    ASSERT_EQ(image.Open(TiffTest::WriteFile(dir, "f.tif", SmallFile(false))), 0u);
    const unsigned short value = 7;
    ASSERT_EQ(image.SetTag(0u, 256, 3, &value, 1), 0u);
    QList<unsigned short> tags;
    image.GetTagList(0, tags);
    EXPECT_EQ(tags, (QList<unsigned short>{258, 273, 305, 256})); // replaced: moved to the end
    EXPECT_EQ(image.SetTag(0u, 400, 3, nullptr, 1), 0u);
    EXPECT_EQ(image.HasTag(0u, 400), TiffCode::kTagNotFound);
    EXPECT_EQ(image.SetTag(5u, 400, 3, &value, 1), TiffCode::kNoDirectory);
    EXPECT_EQ(image.SetTag(0u, static_cast<const CTag*>(nullptr)), TiffCode::kNullEntry);
    EXPECT_EQ(image.DeleteTag(0u, 258), 0u);
    EXPECT_EQ(image.HasTag(0u, 258), TiffCode::kTagNotFound);

    // New directories take identities no directory of the file can have.
    EXPECT_EQ(image.AddIFD(3, false), TiffCode::kBadDirectory);
    ASSERT_EQ(image.AddIFD(0, false), 0u);
    ASSERT_EQ(image.AddIFD(0, true), 0u);
    const CIFD* first = image.GetIFD(0);
    const unsigned int child = image.GetIFD(1)->m_Tree.m_nIdentity;
    const unsigned int next = image.GetIFD(2)->m_Tree.m_nIdentity;
    EXPECT_NE(child, next);
    EXPECT_NE(child, 8u);
    EXPECT_EQ(first->m_Tree.m_listSubIdentities, QList<unsigned int>{child});
    EXPECT_EQ(first->m_Tree.m_nNextIdentity, next);
}
