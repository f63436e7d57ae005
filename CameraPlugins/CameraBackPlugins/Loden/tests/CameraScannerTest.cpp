// Scanner positions: the patterns of data set 96 in both layouts, their grid
// placement, and the scanner-position file.
#include "LodenBackFixture.h"

#include "TKFileSystem.h"

#include <cstring>

namespace {

using Pair = Camera::ScannerPair;

std::vector<std::array<std::uint32_t, 4>> Flat(const TKList<Pair>& list)
{
    std::vector<std::array<std::uint32_t, 4>> out;
    for (std::uint64_t i = 0; i < list.Count(); ++i) {
        const Pair& p = *list.Get(i);
        out.push_back({p.column, p.row, p.positionX, p.positionY});
    }
    return out;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> Cells(const TKList<Pair>& list)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        out.emplace_back(list.Get(i)->column, list.Get(i)->row);
    return out;
}

TKList<Pair> Pattern(std::uint32_t n, std::uint16_t base)
{
    TKList<Pair> list;
    for (std::uint32_t k = 0; k < n; ++k)
        list.Append(Pair{k % 7, k / 7, std::uint16_t(base + k), std::uint16_t(base + 2 * k)});
    return list;
}

class ScannerFile {
public:
    explicit ScannerFile(const TempFolder& folder) : mPath(folder / "CC73301.SCF") {}
    void Write(const Camera& camera)
    {
        int fd = -1;
        ASSERT_EQ(TKFSOpen(PathOf(mPath), 'w', fd), 0);
        camera.CreateScannerFile(fd);
        TKFSClose(fd);
    }
    void Read(Camera& camera)
    {
        int fd = -1;
        ASSERT_EQ(TKFSOpen(PathOf(mPath), 'r', fd), 0);
        camera.SetScannerFile(fd);
        TKFSClose(fd);
    }
    std::string Bytes() const { return readFile(mPath); }
    void Replace(const std::string& bytes) { writeFile(mPath, bytes); }

private:
    std::string mPath;
};

std::uint32_t LE32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b)
        v = (v << 8) | std::uint8_t(bytes[at + std::size_t(b)]);
    return v;
}

} // namespace

TEST_F(LodenBack, PatternsOfTheBackAndOfTheScannerFileAgree)
{
    Connected();
    Camera& c = *camera;
    // Type 1 for four positions, type 5 for sixteen; the rest absent.
    EXPECT_EQ(Cells(c.GetScannerPositions(4)),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(Flat(c.GetScannerPositions(4))[1], (std::array<std::uint32_t, 4>{1, 0, 13, 115}));
    EXPECT_EQ(Cells(c.GetScannerPositions(16))[1], std::make_pair(0u, 1u));
    EXPECT_EQ(c.GetScannerPositions(9).Count(), 0u);
    const auto four = Flat(c.GetScannerPositions(4));
    const auto sixteen = Flat(c.GetScannerPositions(16));

    const TempFolder folder;
    ScannerFile file(folder);
    file.Write(c);
    const std::string bytes = file.Bytes();
    ASSERT_EQ(bytes.size(), 512u + 12 * 20);
    EXPECT_EQ(bytes.substr(0, 4), "LDFS");
    EXPECT_EQ(LE32At(bytes, 4), 1u);
    EXPECT_EQ(LE32At(bytes, 8), 1234567u);
    EXPECT_EQ(LE32At(bytes, 12), 1u);
    EXPECT_EQ(LE32At(bytes, 16), 0u);
    EXPECT_EQ(LE32At(bytes, 20), 1u);
    EXPECT_EQ(LE32At(bytes, 32), 240u);
    EXPECT_NE(LE32At(bytes, 36) | LE32At(bytes, 40), 0u);
    EXPECT_EQ(bytes.substr(44, 468), std::string(468, '\0'));
    EXPECT_EQ(LE32At(bytes, 512 + 12), 1u); // column of the second position

    // Changed on the host, then restored from the file.
    c.SetScannerPositions(Pattern(4, 500), 4);
    EXPECT_EQ(Flat(c.GetScannerPositions(4))[0][2], 500u);
    file.Read(c);
    EXPECT_EQ(Flat(c.GetScannerPositions(4)), four);
    EXPECT_EQ(Flat(c.GetScannerPositions(16)), sixteen);
}

TEST_F(LodenBack, TheSixteenBitLayoutLeavesOutItsNinePositions)
{
    Connected(SimLodenBack::Model::L75H, [](SimLodenBack& b) { b.scannerSixteenBit = true; });
    Camera& c = *camera;
    EXPECT_EQ(c.GetScannerPatternCount(), 2u);
    EXPECT_EQ(c.GetScannerPositions(9).Count(), 0u);
    EXPECT_EQ(c.GetScannerPositions(25).Count(), 0u);
    // Type 2 for four positions.
    EXPECT_EQ(Cells(c.GetScannerPositions(4)),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}, {0, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(Flat(c.GetScannerPositions(4))[3], (std::array<std::uint32_t, 4>{0, 0, 1009, 1115}));
    EXPECT_EQ(Flat(c.GetScannerPositions(16))[0][2], 3000u);
}

TEST_F(LodenBack, APatternOfAnUnknownTypeIsSkipped)
{
    Connected(SimLodenBack::Model::L75H, [](SimLodenBack& b) { b.scanner8[0].type = 9; });
    EXPECT_EQ(camera->GetScannerPatternCount(), 1u);
    EXPECT_EQ(camera->GetScannerPositions(4).Count(), 0u);
    EXPECT_EQ(camera->GetScannerPositions(16).Count(), 16u);
}

TEST_F(LodenBack, TheFileCarriesFourNineAndSixteenPositionsBack)
{
    Connected();
    Camera& c = *camera;
    c.SetScannerPositions(Pattern(9, 900), 9);
    c.SetScannerPositions(Pattern(36, 3600), 36);
    c.SetScannerPositions(Pattern(5, 1), 25); // not a pattern of 25: ignored
    ASSERT_EQ(c.GetScannerPatternCount(), 4u);
    const TempFolder folder;
    ScannerFile file(folder);
    file.Write(c);
    const std::string bytes = file.Bytes();
    EXPECT_EQ(LE32At(bytes, 12) + LE32At(bytes, 16) + LE32At(bytes, 20), 3u);
    EXPECT_EQ(LE32At(bytes, 24), 0u);
    EXPECT_EQ(LE32At(bytes, 28), 1u);
    EXPECT_EQ(LE32At(bytes, 32), 780u);

    c.SetScannerPositions(Pattern(9, 7), 9);
    file.Read(c);
    EXPECT_EQ(c.GetScannerPatternCount(), 3u);
    EXPECT_EQ(Flat(c.GetScannerPositions(9)), Flat(Pattern(9, 900)));
    EXPECT_EQ(c.GetScannerPositions(36).Count(), 0u);
}

TEST_F(LodenBack, AScannerFileThatDoesNotFitIsNotApplied)
{
    Connected();
    Camera& c = *camera;
    const auto four = Flat(c.GetScannerPositions(4));
    const TempFolder folder;
    ScannerFile file(folder);
    file.Write(c);
    const std::string good = file.Bytes();
    c.SetScannerPositions(Pattern(4, 77), 4);
    const auto changed = Flat(c.GetScannerPositions(4));

    struct Case {
        const char* name;
        std::size_t at;
        char value;
        std::size_t length;
    };
    const Case cases[] = {{"another sensor", 8, 0x11, good.size()},
                          {"another version", 4, 2, good.size()},
                          {"another magic", 0, 'X', good.size()},
                          {"records cut short", 0, 'L', 512 + 12 * 10}};
    for (const Case& k : cases) {
        std::string bytes = good.substr(0, k.length);
        bytes[k.at] = k.value;
        file.Replace(bytes);
        file.Read(c);
        EXPECT_EQ(Flat(c.GetScannerPositions(4)), changed) << k.name;
    }
    file.Replace(good);
    file.Read(c);
    EXPECT_EQ(Flat(c.GetScannerPositions(4)), four);
    c.SetScannerFile(-1);
    c.CreateScannerFile(-1);
}

TEST(LodenScannerPlacement, EveryTypeIsOneSymmetryOfTheGrid)
{
    // Positions 1, 5 and 6 of a 3 x 3 grid under the eight types.
    const std::uint8_t pairs[9][2] = {};
    const std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> expected = {
        {{1, 0}, {2, 1}, {0, 2}}, {{1, 2}, {0, 1}, {2, 0}}, {{1, 0}, {0, 1}, {2, 2}}, {{1, 2}, {2, 1}, {0, 0}},
        {{0, 1}, {1, 2}, {2, 0}}, {{2, 1}, {1, 0}, {0, 2}}, {{0, 1}, {1, 0}, {2, 2}}, {{2, 1}, {1, 2}, {0, 0}}};
    for (std::int32_t type = 1; type <= 8; ++type) {
        TKList<Pair> out;
        ASSERT_EQ(Camera::ScannerArray2ScannerPos(type, pairs, 9, out), 0);
        const auto cells = Cells(out);
        EXPECT_EQ((std::vector<std::pair<std::uint32_t, std::uint32_t>>{cells[1], cells[5], cells[6]}),
                  expected[std::size_t(type - 1)])
            << "type " << type;
    }
    TKList<Pair> out = Pattern(4, 1);
    EXPECT_EQ(Camera::ScannerArray2ScannerPos(0, pairs, 9, out), 1);
    EXPECT_EQ(out.Count(), 0u);
    std::int32_t a = 1, b = 2, c = 3, d = 4;
    std::int32_t* first = &a;
    std::int32_t* second = &a;
    EXPECT_EQ(Camera::ArrayPos2ScannerPos(9, a, b, c, d, first, second), 1u);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(Camera::ArrayPos2ScannerPos(6, a, b, c, d, first, second), 0u);
    EXPECT_EQ(*first, 4);
    EXPECT_EQ(*second, 3);
}
