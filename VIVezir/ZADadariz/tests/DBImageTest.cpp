// The database's byte image: the layout the writer produces, both byte
// orders, and the reader's refusals of damaged images.
#include "CDBFile.h"
#include "DBCodes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds image bytes field by field, in either byte order, independently of
// the database's own writer.
class ImageBuilder
{
public:
    explicit ImageBuilder(bool bigEndian) : m_bBig(bigEndian) {}

    void Word(const char* fourBytes) { m_Bytes.append(fourBytes, 4); }
    void U32(std::uint32_t v) { Number(v, 4); }
    void U64(std::uint64_t v) { Number(v, 8); }
    void Name(const std::string& name)
    {
        QByteArray field(256, '\0');
        std::memcpy(field.data(), name.data(), name.size());
        m_Bytes.append(field);
    }
    // Elements of the given width, each in the image's order.
    void Elements(const std::vector<std::uint64_t>& values, int width)
    {
        for (const std::uint64_t v : values)
            Number(v, width);
    }
    void Pad(int n) { m_Bytes.append(QByteArray(n, '\0')); }
    void PatchU64(int at, std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            m_Bytes[at + i] = static_cast<char>(m_bBig ? (v >> (8 * (7 - i))) : (v >> (8 * i)));
    }
    int Size() const { return m_Bytes.size(); }
    const QByteArray& Bytes() const { return m_Bytes; }

private:
    void Number(std::uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i) {
            const int shift = m_bBig ? 8 * (width - 1 - i) : 8 * i;
            m_Bytes.append(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    bool m_bBig;
    QByteArray m_Bytes;
};

constexpr std::uint64_t kTen14 = 100000000000000ull;

// One table "Values" with an inline int, an inline three-short value, a
// double (12.5) and nine bytes in data areas, laid out as the writer would.
QByteArray BuildImage(bool bigEndian)
{
    ImageBuilder b(bigEndian);
    b.Word(bigEndian ? "MMMM" : "IIII");
    b.U32(777);
    b.U64(0); // directory offset, patched below
    b.Name("Hand");
    const int doubleArea = b.Size();
    b.Elements({125 * kTen14, 10 * kTen14, 15}, 8);
    const int bytesArea = b.Size();
    b.Elements({1, 2, 3, 4, 5, 6, 7, 8, 9}, 1);
    b.Pad(1);
    const int table = b.Size();
    b.Name("Values");
    b.U64(4);
    b.Name("int");
    b.U64(6);
    b.U64(1);
    b.Elements({0xFFFFFFFEull}, 4); // -2
    b.Pad(4);
    b.Name("shorts");
    b.U64(4);
    b.U64(3);
    b.Elements({0x0102, 0x0304, 0xFFFF}, 2);
    b.Pad(2);
    b.Name("double");
    b.U64(13);
    b.U64(1);
    b.U64(static_cast<std::uint64_t>(doubleArea));
    b.Name("bytes");
    b.U64(3);
    b.U64(9);
    b.U64(static_cast<std::uint64_t>(bytesArea));
    const int directory = b.Size();
    b.U64(1);
    b.U64(static_cast<std::uint64_t>(table));
    b.PatchU64(8, static_cast<std::uint64_t>(directory));
    return b.Bytes();
}

struct HandValues
{
    int number = 0;
    double real = 0;
    QByteArray bytes;
    std::vector<unsigned short> shorts;
};

HandValues ReadHandValues(CDBFile& db)
{
    HandValues v;
    EXPECT_EQ(db.GetEntity("Values", "int", v.number), 0u);
    EXPECT_EQ(db.GetEntity("Values", "double", v.real), 0u);
    EXPECT_EQ(db.GetEntity("Values", "bytes", v.bytes), 0u);
    unsigned long long code = 0;
    unsigned long long count = 0;
    void* data = nullptr;
    EXPECT_EQ(db.GetEntity("Values", "shorts", code, &data, count), 0u);
    if (data && code == 4 && count == 3) {
        unsigned short s[3];
        std::memcpy(s, data, sizeof s);
        v.shorts.assign(s, s + 3);
    }
    return v;
}

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

} // namespace

TEST(DBImage, WorkedExampleWithInlineValueIsByteExact)
{
    CDBFile db;
    ASSERT_EQ(db.New("DNGPrivateData"), 0u);
    const int value = 3;
    ASSERT_EQ(db.SetEntity("Rating1", "1Rating", 6, &value, 1, true), 0u);
    QByteArray image;
    ASSERT_EQ(db.Save(image), 0u);
    ASSERT_EQ(image.size(), 832);

    QByteArray expected = Hex("49494949" "09030000" "3003000000000000");
    expected += QByteArray("DNGPrivateData").leftJustified(256, '\0');
    expected += QByteArray("Rating1").leftJustified(256, '\0');
    expected += Hex("0100000000000000");
    expected += QByteArray("1Rating").leftJustified(256, '\0');
    expected += Hex("0600000000000000" "0100000000000000" "0300000000000000");
    expected += Hex("0100000000000000" "1001000000000000");
    EXPECT_EQ(image.toHex(), expected.toHex());
}

TEST(DBImage, WorkedExampleWithDataAreaIsAlignedAndByteExact)
{
    CDBFile db;
    ASSERT_EQ(db.New("DNGPrivateData"), 0u);
    const unsigned char nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(db.SetEntity("Rating1", "1Rating", 3, nine, 9, true), 0u);
    QByteArray image;
    ASSERT_EQ(db.Save(image), 0u);
    ASSERT_EQ(image.size(), 842);

    QByteArray expected = Hex("49494949" "09030000" "3a03000000000000");
    expected += QByteArray("DNGPrivateData").leftJustified(256, '\0');
    expected += QByteArray(reinterpret_cast<const char*>(nine), 9) + QByteArray(1, '\0');
    expected += QByteArray("Rating1").leftJustified(256, '\0');
    expected += Hex("0100000000000000");
    expected += QByteArray("1Rating").leftJustified(256, '\0');
    expected += Hex("0300000000000000" "0900000000000000" "1001000000000000");
    expected += Hex("0100000000000000" "1a01000000000000");
    EXPECT_EQ(image.toHex(), expected.toHex());
}

TEST(DBImage, BigEndianImageReadsLikeItsLittleEndianTwinAndIsWrittenBackBigEndian)
{
    HandValues fromBig;
    QByteArray rewritten;
    for (const bool big : {false, true}) {
        QByteArray bytes = BuildImage(big);
        QBuffer buffer(&bytes);
        CDBFile db;
        ASSERT_EQ(db.Open(&buffer), 0u) << big;
        EXPECT_EQ(db.GetDBName(), "Hand");

        // Straight from the image, before the value is loaded: host order.
        unsigned char raw[24];
        ASSERT_EQ(db.GetEntityBestMatchUnbuffered("Values", "double", raw, sizeof raw), 0u);
        unsigned long long words[3];
        std::memcpy(words, raw, sizeof words);
        EXPECT_EQ(words[0], 125 * kTen14);
        EXPECT_EQ(words[2], 15u);

        const HandValues v = ReadHandValues(db);
        EXPECT_EQ(v.number, -2);
        EXPECT_EQ(v.real, 12.5);
        EXPECT_EQ(v.bytes, Hex("010203040506070809"));
        EXPECT_EQ(v.shorts, (std::vector<unsigned short>{0x0102, 0x0304, 0xFFFF}));
        if (big) {
            fromBig = v;
            ASSERT_EQ(db.Save(rewritten), 0u);
        }
    }
    // The writer keeps the image's order, and its image reads the same again.
    ASSERT_GE(rewritten.size(), 272);
    EXPECT_EQ(rewritten.left(8), QByteArray("MMMM") + Hex("00000309"));
    EXPECT_EQ(rewritten, BuildImage(true)) << "the hand layout is the writer's layout";
    QBuffer again(&rewritten);
    CDBFile reopened;
    ASSERT_EQ(reopened.Open(&again), 0u);
    EXPECT_EQ(ReadHandValues(reopened).shorts, fromBig.shorts);
}

TEST(DBImage, DamagedImagesAreRefusedWithTheirCodes)
{
    const QByteArray good = BuildImage(false);
    const int table = 272 + 24 + 10; // behind both data areas and the pad byte
    const int directory = good.size() - 16;
    struct Case
    {
        const char* what;
        std::function<void(QByteArray&)> damage;
        unsigned int open;
    };
    const auto putU64 = [](QByteArray& b, int at, std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    const Case cases[] = {
        {"byte-order word", [](QByteArray& b) { b.replace(0, 4, "IIMM"); }, DBCode::kBadByteOrder},
        {"identification", [](QByteArray& b) { b[4] = 8; }, DBCode::kBadIdentification},
        {"header cut short", [](QByteArray& b) { b.truncate(100); }, DBCode::kEndOfData},
        {"no directory", [&](QByteArray& b) { putU64(b, 8, 0); }, DBCode::kNoDirectory},
        {"directory past the end", [&](QByteArray& b) { putU64(b, 8, 1u << 30); }, DBCode::kOutsideImage},
        {"directory without tables", [&](QByteArray& b) { putU64(b, directory, 0); }, DBCode::kEndOfData},
        {"table count past the end", [&](QByteArray& b) { putU64(b, directory, 1ull << 40); }, DBCode::kOutsideImage},
        {"table offset 0", [&](QByteArray& b) { putU64(b, directory + 8, 0); }, DBCode::kTableUnreadable},
        {"table offset past the end", [&](QByteArray& b) { putU64(b, directory + 8, 1ull << 62); },
         DBCode::kTableUnreadable},
        {"entity count past the end", [&](QByteArray& b) { putU64(b, table + 256, 1000000); },
         DBCode::kTableUnreadable},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.damage(bytes);
        const int size = bytes.size();
        QBuffer buffer(&bytes);
        CDBFile db;
        EXPECT_EQ(db.Open(&buffer), c.open) << c.what;
        EXPECT_EQ(bytes.size(), size) << c.what << ": a read must not grow the buffer";
    }
}

TEST(DBImage, DataAreaPastTheEndIsRefusedBeforeItIsRead)
{
    QByteArray bytes = BuildImage(false);
    // The "bytes" entity's element count: a value far larger than the image.
    const int countField = 272 + 24 + 10 + 264 + 3 * 280 + 264;
    for (int i = 0; i < 8; ++i)
        bytes[countField + i] = static_cast<char>(i == 4 ? 1 : 0);
    QBuffer buffer(&bytes);
    CDBFile db;
    ASSERT_EQ(db.Open(&buffer), 0u);
    CDBEntity* entity = nullptr;
    EXPECT_EQ(db.GetEntity("Values", "bytes", &entity), DBCode::kOutsideImage);
    QByteArray value;
    EXPECT_EQ(db.GetEntity("Values", "bytes", value), DBCode::kNoValueOfType);
    EXPECT_TRUE(value.isEmpty());
    int other = 0;
    EXPECT_EQ(db.GetEntity("Values", "int", other), 0u);
    EXPECT_EQ(other, -2);
}

TEST(DBImage, EntitiesSharingANameEachKeepTheirValueThroughASave)
{
    // Images written elsewhere may repeat a name; lookups find the first,
    // and a save must carry both values.
    ImageBuilder b(false);
    b.Word("IIII");
    b.U32(777);
    b.U64(0);
    b.Name("Twins");
    const int firstArea = b.Size();
    b.Elements({'f', 'i', 'r', 's', 't', '-', 'a', 'r', 'e', 'a'}, 1);
    const int secondArea = b.Size();
    b.Elements({'s', 'e', 'c', 'o', 'n', 'd', '-', 'a', 'r', 'e'}, 1);
    const int table = b.Size();
    b.Name("T");
    b.U64(2);
    for (const int area : {firstArea, secondArea}) {
        b.Name("same");
        b.U64(3);
        b.U64(10);
        b.U64(static_cast<std::uint64_t>(area));
    }
    const int directory = b.Size();
    b.U64(1);
    b.U64(static_cast<std::uint64_t>(table));
    b.PatchU64(8, static_cast<std::uint64_t>(directory));
    QByteArray bytes = b.Bytes();

    QBuffer buffer(&bytes);
    CDBFile db;
    ASSERT_EQ(db.Open(&buffer), 0u);
    QByteArray value;
    ASSERT_EQ(db.GetEntity("T", "same", value), 0u);
    EXPECT_EQ(value, QByteArray("first-area"));
    QByteArray saved;
    ASSERT_EQ(db.Save(saved), 0u);

    QBuffer again(&saved);
    CDBFile reopened;
    ASSERT_EQ(reopened.Open(&again), 0u);
    const QList<CDBEntity*>& twins = reopened.GetTable("T")->Entities();
    ASSERT_EQ(twins.size(), 2);
    char area[10];
    for (int i = 0; i < 2; ++i) {
        const qint64 at = static_cast<qint64>(twins[i]->GetDataOffset());
        ASSERT_LE(at + 10, saved.size());
        std::memcpy(area, saved.constData() + at, sizeof area);
        EXPECT_EQ(QByteArray(area, 10), QByteArray(i == 0 ? "first-area" : "second-are")) << i;
    }
}
