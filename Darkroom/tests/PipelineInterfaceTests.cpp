#include "BildAlgorithmenInterface.h"
#include "BildEntwicklungInterface1.h"
#include "CBlemishPixel.h"
#include "HalmoInterpolationsInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A function list block of n entries of mosaic functions (ids 1 ... 5),
// parameter number k, algorithm 10 k, not skipped.
std::vector<int> ListBlock(int n)
{
    std::vector<int> ints(static_cast<std::size_t>(4 * n + 1));
    ints[0] = n;
    for (int k = 0; k < n; ++k) {
        int* entry = ints.data() + 1 + 4 * k;
        entry[0] = 1 + k % 5;
        entry[1] = k;
        entry[2] = 10 * k;
    }
    return ints;
}

void SetStripes(BildEntwicklungInterface1& p, int count)
{
    int ints[3] = {0, count, 0};
    p.SetParameter(7000, ints, nullptr);
}

}  // namespace

TEST(PipelineBlocks, ListBlocksHoldAtMostTheEntriesTheDriverReads)
{
    BildEntwicklungInterface1 p;
    int ints = 0;
    int doubles = 0;
    p.GetParameterLen(4711, ints, doubles);
    EXPECT_EQ(ints, 11);
    EXPECT_EQ(doubles, 6);

    std::vector<int> ten = ListBlock(10);
    EXPECT_EQ(p.SetParameter(1000, ten.data(), nullptr), 0);
    p.GetParameterLen(4711, ints, doubles);
    EXPECT_EQ(ints, 41);
    std::vector<int> eleven = ListBlock(11);
    std::vector<int> negative = {-1};
    std::vector<int> five = ListBlock(5);
    EXPECT_EQ(p.SetParameter(1000, eleven.data(), nullptr), -1);
    EXPECT_EQ(p.SetParameter(1000, negative.data(), nullptr), -1);
    EXPECT_EQ(p.SetParameter(3000, five.data(), nullptr), -1);  // a 20-int block holds 4
    std::vector<int> back(41);
    p.GetParameter(1000, back.data(), nullptr);
    EXPECT_EQ(back, ten);
    // A Bayer list may not name a function that needs RGB planes.
    for (int rgbFunction : {0, 6, 35, 36, 37}) {
        std::vector<int> mixed = ListBlock(2);
        mixed[5] = rgbFunction;
        EXPECT_EQ(p.SetParameter(1000, mixed.data(), nullptr), -1) << rgbFunction;
        EXPECT_EQ(p.SetParameter(2000, mixed.data(), nullptr), 0) << rgbFunction;
    }
    std::vector<int> empty = {0};
    EXPECT_EQ(p.SetParameter(1000, empty.data(), nullptr), 0);
    p.GetParameterLen(1000, ints, doubles);
    EXPECT_EQ(ints, 1);

    int protocol[1] = {-1};
    p.GetParameter(9000, protocol, nullptr);
    EXPECT_EQ(protocol[0], 0);
    EXPECT_EQ(p.SetParameter(9000, protocol, nullptr), -1);
}

TEST(PipelineBlocks, NamesAndTheirSizedForm)
{
    BildEntwicklungInterface1 p;
    char name[BildEntwicklungInterface1::kNameCapacity];
    p.GetParameterName(9000, name);
    EXPECT_STREQ(name, "IDBE_UNBEKANNT_PRM");
    p.GetParameterName(5000, name);
    EXPECT_STREQ(name, "IDBE_PIPELINE_AUSWAHL_PRM");
    char small[6] = "xxxxx";
    EXPECT_EQ(p.GetParameterName(5000, small, 5), 0);
    EXPECT_STREQ(small, "IDBE");
    EXPECT_EQ(p.GetParameterName(5000, small, 0), -1);
}

TEST(PipelineStripes, StripeSetsFollowTheRequestedCount)
{
    BildEntwicklungInterface1 p;
    BildAlgorithmenInterface* main = p.StripeAlgorithmen(0);
    SetStripes(p, 40);
    EXPECT_EQ(p.MaxStripeCount, 32);
    EXPECT_NE(p.StripeInterpolation(31), nullptr);
    SetStripes(p, 0);
    EXPECT_EQ(p.MaxStripeCount, 1);
    EXPECT_EQ(p.StripeInterpolation(1), nullptr);
    EXPECT_EQ(p.StripeAlgorithmen(0), main);

    SetStripes(p, 4);
    p.ReadFunktionsPrmFromListe(6, 2);
    HalmoInterpolationsInterface* second = p.StripeInterpolation(1);
    SetStripes(p, 4);  // the same count: nothing changes
    EXPECT_EQ(p.ReloadFlag[6], 0);
    SetStripes(p, 2);
    EXPECT_EQ(p.StripeInterpolation(1), second);
    EXPECT_EQ(p.StripeInterpolation(2), nullptr);
    EXPECT_EQ(p.StripeFarbtransformation(3), nullptr);
    EXPECT_EQ(p.ReloadFlag[6], 1);
    SetStripes(p, 3);
    EXPECT_NE(p.StripeInterpolation(2), nullptr);
}

TEST(PipelineRecords, BlocksFiledInParameterLists)
{
    BildEntwicklungInterface1 p;
    ProzessPrmListe2 list;
    int correction[11] = {5, 0, 4095, 2, 400, 1, 2, 3, 1, 0, 0};
    double gains[6] = {2.0, 1.0, 1.5, 2.2, 6500.0, 0.1};
    p.SetParameter(4000, correction, gains);
    p.WriteParameterToProzessPrm(4000, 7, &list);
    p.WriteParameterToProzessPrm(4000, 7, &list);
    EXPECT_EQ(list.Anzahl, 1);
    const int key[3] = {3, 4000, 7};
    ProzessPrm record;
    ASSERT_EQ(list.Get(3, key, record), 0);
    EXPECT_STREQ(record.Name, "IDBE_BILD_KORREKTUR_PRM");

    // A record holding only 8 ints changes those and keeps the rest.
    const int eight[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    record.Init(3, key, 8, eight, 0, nullptr, "IDBE_BILD_KORREKTUR_PRM");
    list.Del(3, key);
    list.Add(record);
    p.ReadParameterFromProzessPrm(4000, 8, &list);  // no such record
    int ints[11] = {};
    double doubles[6] = {};
    p.GetParameter(4000, ints, doubles);
    EXPECT_EQ(ints[0], 5);
    p.ReadParameterFromProzessPrm(4000, 7, &list);
    p.GetParameter(4000, ints, doubles);
    EXPECT_EQ(std::vector<int>(ints, ints + 11), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(doubles[4], 6500.0);

    // A stored list longer than the block allows is refused.
    std::vector<int> long_ = ListBlock(12);
    const int listKey[3] = {3, 1000, 0};
    record.Init(3, listKey, static_cast<int>(long_.size()), long_.data(), 0, nullptr, "x");
    list.Add(record);
    EXPECT_EQ(p.ReadParameterFromProzessPrm(1000, 0, &list), -1);

    for (int n : {5, 2, 9})
        p.WriteParameterToProzessPrm(2000, n, &list);
    int count = 0;
    int numbers[3] = {};
    p.GetParameterNummern(2000, 3, count, numbers, &list);
    EXPECT_EQ(std::vector<int>(numbers, numbers + count), (std::vector<int>{2, 5, 9}));
    p.GetParameterNummern(2000, 2, count, numbers, &list);  // list order: 9, 2
    EXPECT_EQ(std::vector<int>(numbers, numbers + count), (std::vector<int>{2, 9}));
}

TEST(PipelineRecords, FunctionParameterListLoadsTheSelectedBlocks)
{
    ProzessPrmListe2 list;
    {
        BildEntwicklungInterface1 writer;
        std::vector<int> bayer = ListBlock(3);
        writer.SetParameter(1000, bayer.data(), nullptr);
        writer.WriteParameterToProzessPrm(1000, 4, &list);
        int selection[8] = {4, 0, 0, 0, 0, 0, 0, 0};
        writer.SetParameter(5000, selection, nullptr);
        writer.WriteParameterToProzessPrm(5000, 0, &list);
    }
    BildEntwicklungInterface1 p;
    CBlemishPixel2 defectList;
    p.SetBlemishPixel(&defectList);
    p.SetFunktionsPrmListe(&list);
    CBlemishPixel2* defects = &defectList;
    p.GetBlemishPixel(&defects);
    EXPECT_EQ(defects, nullptr);
    std::vector<int> bayer(13);
    p.GetParameter(1000, bayer.data(), nullptr);
    EXPECT_EQ(bayer, ListBlock(3));
}

TEST(PipelineFunctions, SetsGoToEveryStripeAndIntoTheList)
{
    BildEntwicklungInterface1 p;
    ProzessPrmListe2 list;
    p.SetFunktionsPrmListe(&list);
    SetStripes(p, 4);
    int nInts = 0;
    int nDoubles = 0;
    p.GetFunktionsParameterLen(6, nInts, nDoubles);
    ASSERT_EQ(nInts, 40);
    std::vector<int> ints(40);
    std::vector<double> doubles(6);
    p.GetFunktionsParameter(6, 0, ints.data(), doubles.data());
    ints[39] = 1234;
    p.SetFunktionsParameter(6, 3, ints.data(), doubles.data());
    EXPECT_EQ(p.CurrentParameterNumber[6], 3);
    EXPECT_EQ(p.ReloadFlag[6], 0);
    for (int slot = 0; slot < 4; ++slot) {
        std::vector<int> got(40);
        std::vector<double> gotDoubles(6);
        p.StripeInterpolation(slot)->GetParameter(6001, got.data(), gotDoubles.data());
        EXPECT_EQ(got[39], 1234) << slot;
    }
    const int key[3] = {0, 6001, 3};
    ProzessPrm record;
    EXPECT_EQ(list.Get(3, key, record), 0);

    p.ReadFunktionsPrmFromListe(1, 5);
    EXPECT_EQ(p.CurrentParameterNumber[1], 5);
    EXPECT_EQ(p.ReadFunktionsPrmFromListe(80, 5), -1);
}

TEST(PipelineFunctions, StrengthTablesChooseTheSetByIsoAndLevel)
{
    BildEntwicklungInterface1 p;
    ProzessPrmListe2 list;
    p.SetFunktionsPrmListe(&list);
    // Noise table: ISO 100 and 800, two levels; numbers row x 10 + level.
    int table[8] = {2, 2, 100, 800, 0, 1, 10, 11};
    p.SetFunktionsStaerkeParameter(6, table, nullptr);
    int levels = 0;
    p.GetFunktionsStaerkeAnz(6, levels);
    EXPECT_EQ(levels, 2);
    int number = 0;
    p.GetFunktionsParameterNummer2(6, -1, 400, number);
    EXPECT_EQ(number, 11);
    p.GetFunktionsParameterNummer2(6, 2, 400, number);
    EXPECT_EQ(number, -1);
    p.GetFunktionsParameterNummer2(8, 0, 400, number);  // no table
    EXPECT_EQ(number, -1);

    number = 42;
    p.UpdateStaerkePrmNr(6, 800, number);  // a table skips until told otherwise
    EXPECT_EQ(number, 42);
    p.WriteFunktionsStaerkePrmToListe(6, 9);
    int entry[5] = {1, 6, 9, 1, 0};  // function 6, table record 9, level 1, no skip
    p.SetParameter(8000, entry, nullptr);
    p.UpdateStaerkePrmNr(6, 800, number);
    EXPECT_EQ(number, 11);
}

TEST(PipelineInterface, FactoryAndVersion)
{
    std::unique_ptr<BildEntwicklungInterface> p(CreateBildEntwicklungInterface(0));
    ASSERT_NE(p, nullptr);
    std::array<int, 7> v{};
    EXPECT_EQ(GetBildEntwicklungVersion(v[0], v[1], v[2], v[3], v[4], v[5], v[6]), 0);
    EXPECT_EQ(v, (std::array<int, 7>{1, 0, 0, 1, 1, 0, 0}));
    EXPECT_NE(p->GetZeittabelle(), nullptr);
    EXPECT_EQ(p->GetLastError(), 0);
}

TEST(PipelineCatalogue, NamesAndIdsAnswerEachOther)
{
    BildEntwicklungInterface1 p;
    char name[BildEntwicklungInterface1::kFunctionNameCapacity];
    for (int id = 0; id <= 40; ++id) {
        p.GetFunktionsName(id, name);
        int back = -5;
        p.GetFunktionsNummer(back, name);
        EXPECT_EQ(back, id) << name;
    }
    p.GetFunktionsName(18, name);
    EXPECT_STREQ(name, "IDBE_RGB_FARBTRANSFORMATION_MIT_WEISS");
    const std::vector<std::pair<std::string, int>> byName = {
        {"IDBE_BM_BLACK_SHADING", 1},     {"idbe_bm_black_shading", -1},    {"IDBE_BM_WHITE_CORRECTION", 15},
        {"IDBE_PROCESSING_FUNCTION", -1}, {"IDBE_NO_FUNKTION", -1},          {"IDBE_BM_BLACK_SHADING ", -1}};
    for (const auto& [text, id] : byName) {
        std::string copy = text;
        int found = -5;
        p.GetFunktionsNummer(found, copy.data());
        EXPECT_EQ(found, id) << text;
    }
    const std::vector<std::pair<int, std::string>> byId = {
        {-1, "IDBE_PROCESSING_FUNCTION"}, {41, "IDBE_NO_FUNKTION"}, {-2, "IDBE_NO_FUNKTION"}};
    for (const auto& [id, text] : byId) {
        p.GetFunktionsName(id, name);
        EXPECT_EQ(name, text);
    }
    char small[5];
    EXPECT_EQ(p.GetFunktionsName(0, small, 5), 0);
    EXPECT_STREQ(small, "IDBE");
    p.GetParallelisierungsName(1, name);
    EXPECT_STREQ(name, "IDBE_NO_PARALLEL_FUNKTION");
    int kind = 5;
    p.GetParallelisierungsNummer(kind, name);
    EXPECT_EQ(kind, -1);
    p.GetParallelisierungsName(0, name);
    p.GetParallelisierungsNummer(kind, name);
    EXPECT_EQ(kind, 0);
}

TEST(PipelineCatalogue, StagesStrengthAndCopies)
{
    BildEntwicklungInterface1 p;
    // id, stage, strength type, image copies
    const std::vector<std::array<int, 4>> cases = {
        {0, 1, -1, 0}, {6, 2, 1, 1}, {7, 2, 1, 1}, {5, 0, -1, 0}, {22, 0, -1, 0}, {32, 3, -1, 0},
        {33, 4, -1, 0}, {35, 5, -1, 0}, {36, 6, -1, 0}, {37, 7, -1, 0}, {41, -1, -1, 0}, {-1, -1, -1, 0}};
    for (const auto& c : cases) {
        int stage = 9;
        int strength = 9;
        int copies = 9;
        p.GetFunktionsTyp(c[0], stage);
        p.GetFunktionsStaerkeTyp(c[0], strength);
        p.GetBildCopyAnz(copies, c[0]);
        EXPECT_EQ((std::array<int, 4>{c[0], stage, strength, copies}), c);
    }
    int type = 9;
    p.GetParallelisierungsTyp(1, type);
    EXPECT_EQ(type, -1);
    p.ReadFunktionsPrmFromListe(10, 4);
    p.SetFunktionsPrmUpdate(10);
    EXPECT_EQ(p.CurrentParameterNumber[10], -1);
}

// Answers never run past the caller's max.
TEST(PipelineCatalogue, AlgorithmNumbersAndProperties)
{
    BildEntwicklungInterface1 p;
    std::vector<int> numbers(30, -9);
    int count = 0;
    p.GetFunktionsAlgNummern(5, 30, count, numbers.data());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(numbers[0], -1);
    p.GetFunktionsAlgNummern(37, 30, count, numbers.data());
    EXPECT_EQ(count, 24);
    EXPECT_EQ(numbers[23], 207);
    numbers.assign(30, -9);
    p.GetFunktionsAlgNummern(37, 3, count, numbers.data());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(numbers[3], -9);
    p.GetFunktionsAlgNummern2(18, 30, count, numbers.data());
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + count), (std::vector<int>{0, 4, 0}));
    p.GetFunktionsAlgNummern2(17, 30, count, numbers.data());
    EXPECT_EQ(count, 0);

    std::vector<char> lines(20 * 256, 'x');
    p.GetFunktionsEigenschaften(37, 1, count, lines.data());
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(lines.data(), "noch nicht implementiert");
    p.GetFunktionsEigenschaften(37, 20, count, lines.data());
    EXPECT_EQ(count, 12);
    EXPECT_STREQ(lines.data() + 11 * 256, "Kontrast-LUT");
    EXPECT_EQ(lines[12 * 256], 'x');

    std::vector<int> values(20, -9);
    p.GetFunktionsAlgEigenschaften(36, 6, 20, count, values.data());
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + count), (std::vector<int>{1, 1, 1, 0, 0, 1, 0, 1}));
    p.GetFunktionsAlgEigenschaften(37, 999, 20, count, values.data());
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + count), std::vector<int>(12, 0));
    p.GetFunktionsAlgEigenschaften(4, 0, 20, count, values.data());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(values[0], 1);
}

TEST(PipelineGeometry, ListsPackUnpackAndCount)
{
    BildEntwicklungInterface1 p;
    int list[13] = {3, 6, 0, 6018, 0, 7, 1, 11002, 1, 6, 2, 6018, 0};
    int count = -1;
    p.GetPipelineFktAnzReal(count, list);
    EXPECT_EQ(count, 2);
    p.GetBildCopyAnz(count, list);
    EXPECT_EQ(count, 2);
    int id = 0;
    p.GetFktNummer(id, 1, list);
    EXPECT_EQ(id, 7);
    p.GetFktNummer(id, 3, list);
    EXPECT_EQ(id, -1);

    int n = 0;
    std::array<int, 10> ids{};
    std::array<int, 10> numbers{};
    std::array<int, 10> algorithms{};
    std::array<int, 10> skips{};
    p.SetPipelinePrm(list, n, ids.data(), numbers.data(), algorithms.data(), skips.data());
    int again[13] = {};
    p.GetPipelinePrm(again, n, ids.data(), numbers.data(), algorithms.data(), skips.data());
    EXPECT_EQ(std::vector<int>(again, again + 13), std::vector<int>(list, list + 13));

    int empty[1] = {0};
    p.GetFktNummer(id, 0, empty);
    EXPECT_EQ(id, -1);
    int tooLong[1] = {11};
    EXPECT_EQ(p.SetPipelinePrm(tooLong, n, ids.data(), numbers.data(), algorithms.data(), skips.data()), -1);
    EXPECT_EQ(p.GetPipelineFktAnzReal(count, tooLong), -1);
}

TEST(PipelineGeometry, OutputSizeOfTheBayerToRgbStep)
{
    BildEntwicklungInterface1 p;
    struct Case
    {
        int id, columns, rows, phase, outColumns, outRows;
    };
    const std::vector<Case> cases = {
        {20, 3000, 500, 3, 749, 499}, {21, 3000, 500, 3, 1498, 998}, {16, 4001, 3001, 0, 2000, 1500},
        {27, 4001, 3001, 0, 1000, 750}, {23, 3001, 500, 0, 1501, 500}, {26, 3000, 500, 1, 748, 1000},
        {0, 4001, 3001, 2, 4001, 3001},
    };
    for (const Case& c : cases) {
        CBildDimension in;
        in.Columns = c.columns;
        in.Rows = c.rows;
        CBildDimension out;
        p.GetOutputBilddimension2(c.id, 0, &in, &out, c.phase);
        EXPECT_EQ(out.Columns, c.outColumns) << c.id;
        EXPECT_EQ(out.Rows, c.outRows) << c.id;
    }
    int z = 0;
    p.GetHighframeProcessingZSkalierung(22, z);
    EXPECT_EQ(z, 1);
    p.GetHighframeProcessingZSkalierung(24, z);
    EXPECT_EQ(z, 2);

    // The list in force: one active entry decides, anything else keeps the size.
    CBildDimension in;
    in.Columns = 4001;
    in.Rows = 3001;
    CBildDimension out;
    int one[5] = {1, 16, 0, 0, 0};
    p.SetParameter(3000, one, nullptr);
    p.GetOutputBilddimension(&in, &out, 0);
    EXPECT_EQ(out.Columns, 2000);
    int two[9] = {2, 16, 0, 0, 0, 27, 0, 0, 0};
    p.SetParameter(3000, two, nullptr);
    p.GetOutputBilddimension(&in, &out, 0);
    EXPECT_EQ(out.Columns, 4001);

    int grid[3] = {2, 2, 0};
    p.SetParameter(11000, grid, nullptr);
    in.Columns = 4000;
    in.Rows = 3000;
    p.GetOutputBilddimensionScan(&in, &out);
    EXPECT_EQ(out.Columns, 4002);
    EXPECT_EQ(out.Rows, 3002);
}

TEST(PipelineGeometry, HighframeRegionCoversWholeOutputPixelsFromTheRedSite)
{
    BildEntwicklungInterface1 p;
    struct Case
    {
        int id, outColumns, outRows;
        std::array<int, 4> region;  // first column, first row, last column, last row
    };
    const std::vector<Case> cases = {
        {20, 749, 499, {1, 1, 2992, 498}},
        {21, 1498, 998, {1, 1, 2992, 498}},
        {21, 1000, 600, {1, 1, 2000, 300}},
        {0, 3000, 500, {1, 1, 2999, 499}},
    };
    for (const Case& c : cases) {
        CBildDimension in;
        in.Columns = 3000;
        in.Rows = 500;
        CBildDimension out;
        out.Columns = c.outColumns;
        out.Rows = c.outRows;
        CBereich_Offset region;
        EXPECT_EQ(p.GetHighframeProcessingBrc(c.id, 3, &region, &in, &out), 0);
        EXPECT_EQ((std::array<int, 4>{region.FirstColumn, region.FirstRow, region.LastColumn, region.LastRow}),
                  c.region)
            << c.id << " " << c.outColumns;
        EXPECT_EQ(region.RotOffset, 3);
    }
}
