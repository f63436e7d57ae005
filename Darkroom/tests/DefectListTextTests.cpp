// The defect lists as a text file: round trips of the three list classes,
// the exact lines written, the results of Load for broken or missing files,
// and files whose contents must not be trusted.
#include "DefectListDescription.h"
#include "DefectListText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Folder
{
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "tarvik-defects-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Folder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string path;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

std::string Written(CBlemishPixel2& list)
{
    std::ostringstream out;
    EXPECT_EQ(WriteDefectListText(out, list), 0);
    return out.str();
}

template <typename List>
int ReadText(List& list, const std::string& text)
{
    std::istringstream in(text);
    return ReadDefectListText(in, list);
}

// A cluster of 2 x 4 pixels at row 50, column 100: the first box row
// defective, defective, sound, defective; the second sound throughout.
void AddSampleCluster(CBlemishPixel1& list)
{
    const unsigned char mask[] = {1, 1, 0, 1, 0, 0, 0, 0};
    list.CDV->AddClusterDefekt(50, 100, 2, 4, mask, 4);
}

template <typename List>
void FillSample(List& list)
{
    list.Zeilenanzahl = 120;
    list.Spaltenanzahl = 160;
    list.PDV->AddPunktDefekt(10, 20);
    list.PDV->AddPunktDefekt(3, 7);
    list.SDV->AddSpaltenDefekt(4, 0, 9);
    list.ZDV->AddZeilenDefekt(5, 1, 8);
    list.Punktdefekte = 2;
    list.Spaltendefekte = list.Zeilendefekte = 1;
    if constexpr (std::is_base_of_v<CBlemishPixel1, List>)
    {
        AddSampleCluster(list);
        const unsigned char ring[] = {1, 1, 1, 1, 0, 1, 1, 1, 1};
        list.CDV->AddClusterDefekt(60, 30, 3, 3, ring, 3);
        list.Clusterdefekte = 2;
    }
    if constexpr (std::is_base_of_v<CBlemishPixel2, List>)
    {
        list.DSDV->AddSpaltenDefekt(40, 2, 77);
        list.DoppelSpaltendefekte = 1;
        list.Korrelationslaenge = 5;
    }
}

template <typename List>
void ExpectRoundTrip()
{
    Folder folder;
    List saved;
    FillSample(saved);
    ASSERT_EQ(saved.Save("list.txt", folder.path), 0);
    EXPECT_EQ(saved.fileName, "list.txt");
    EXPECT_EQ(saved.folder, folder.path);
    EXPECT_TRUE(fs::exists(fs::path(folder.path) / "list.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1) << "no temporary left";

    List loaded;
    loaded.PDV->AddPunktDefekt(1, 1);
    loaded.Punktdefekte = 1;
    EXPECT_EQ(loaded.Load("list.txt", folder.path), 0);
    EXPECT_EQ(Describe(loaded), Describe(saved));
}

TEST(DefectListText, EveryClassReadsBackWhatItWrote)
{
    ExpectRoundTrip<CBlemishPixel>();
    ExpectRoundTrip<CBlemishPixel1>();
    ExpectRoundTrip<CBlemishPixel2>();
}

TEST(DefectListText, EmptyFullListWritesTenLinesAndReadsBackItsSizes)
{
    CBlemishPixel2 list;
    list.Zeilenanzahl = 192;
    list.Spaltenanzahl = 256;
    const std::vector<std::string> lines = Lines(Written(list));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Log  \n");
    const std::string timeLabel = "Log \t Erzeugungszeit (GM) : ";
    ASSERT_EQ(lines[1].substr(0, timeLabel.size()), timeLabel);
    const std::string time = lines[1].substr(timeLabel.size());
    std::tm parsed{};
    const char* end = ::strptime(time.c_str(), "%a %b %e %H:%M:%S %Y", &parsed);
    EXPECT_EQ(time.size(), 25u) << time;
    EXPECT_TRUE(end && std::string(end) == "\n") << time;
    EXPECT_EQ(lines[3], "Anzahl \t Punktdefekte : 0\t Spaltendefekte : 0\t Zeilendefekte : 0\t Clusterdefekte : 0"
                        "\t DoppelSpaltendefekte : 0\t Zeilenanzahl : 192\t Spaltenanzahl : 256"
                        "\t Korrelationslaenge : 8 \n");
    for (std::size_t i : {2u, 4u, 5u, 6u, 7u, 8u, 9u})
        EXPECT_EQ(lines[i], "Log  \n") << i;

    CBlemishPixel2 loaded;
    EXPECT_EQ(ReadText(loaded, Written(list)), 0);
    EXPECT_EQ(Describe(loaded), "192x256 P S Z C D L8");
}

TEST(DefectListText, RecordLinesHaveTheirFixedLayout)
{
    CBlemishPixel2 list;
    list.PDV->AddPunktDefekt(10, 20);
    list.SDV->AddSpaltenDefekt(4, 0, 9);
    list.ZDV->AddZeilenDefekt(5, 1, 8);
    list.DSDV->AddSpaltenDefekt(40, 2, 77);
    AddSampleCluster(list);
    const std::vector<std::string> lines = Lines(Written(list));
    const std::vector<std::string> records(lines.begin() + 5, lines.end());
    const std::vector<std::string> expected = {
        "PD \t 20 \t 10 \n",      "Log  \n",
        "SD \t 4 \t 0 \t 9  \n",  "Log  \n",
        "ZD \t 5 \t 1 \t 8  \n",  "Log  \n",
        "CDB \t 100 \t 50 \t 4 \t 2  \n",
        "CDZ \t 50 \t 100 \t 101   \n",
        "CDZ \t 50 \t 103 \t 103   \n",
        "Log  \n",                "Log  \n",
        "DS \t 40 \t 2 \t 77  \n", "Log  \n",
    };
    EXPECT_EQ(records, expected);
}

// The head of a full file up to its count line, with the given count line.
std::string Head(const std::string& counts)
{
    return "Log  \nLog  \t Erzeugungszeit (GM) : Tue Dec 15 15:57:02 2026\nLog  \n" + counts + "\nLog  \n";
}

TEST(DefectListText, LoadReportsBrokenFilesAndCorrectsCounts)
{
    const std::string fullCounts = "Anzahl \t Punktdefekte : 5\t Zeilenanzahl : 12\t Spaltenanzahl : 16 ";
    const std::string threePoints = "PD \t 1 \t 2 \nPD \t 3 \t 4 \nPD \t 5 \t 6 \nLog  \n";
    struct Case
    {
        const char* name;
        std::string text;
        int result;
        std::string list;
    };
    const Case cases[] = {
        {"only markers", "Log  \nLog  \nLog  \n", -2, "0x0 P S Z C D L3"},
        {"empty file", "", -2, "0x0 P S Z C D L3"},
        {"no column count", Head("Anzahl \t Punktdefekte : 0\t Zeilenanzahl : 12"), -2, "12x0 P S Z C D L8"},
        {"no row count", Head("Anzahl \t Spaltenanzahl : 12"), -2, "0x12 P S Z C D L8"},
        {"fewer points than announced", Head(fullCounts) + threePoints, -3, "12x16 P 2,1 4,3 6,5 S Z C D L8"},
        {"no correlation length, ends after points", Head("Anzahl \t Punktdefekte : 1\t Zeilenanzahl : 12"
                                                          "\t Spaltenanzahl : 16 ") + "PD \t 7 \t 8 \n",
         0, "12x16 P 8,7 S Z C D L8"},
    };
    for (const Case& c : cases)
    {
        CBlemishPixel2 list;
        list.Korrelationslaenge = 3;
        list.PDV->AddPunktDefekt(9, 9);
        list.Punktdefekte = 1;
        EXPECT_EQ(ReadText(list, c.text), c.result) << c.name;
        EXPECT_EQ(Describe(list), c.list) << c.name;
    }
}

TEST(DefectListText, MissingFileLeavesTheListAsItWas)
{
    Folder folder;
    CBlemishPixel2 list;
    FillSample(list);
    const std::string before = Describe(list);
    EXPECT_EQ(list.Load("absent.txt", folder.path), -1);
    EXPECT_EQ(Describe(list), before);
    EXPECT_EQ(list.fileName, "absent.txt");
}

TEST(DefectListText, FailedSaveReportsAndLeavesNoTemporary)
{
    Folder folder;
    CBlemishPixel2 list;
    FillSample(list);
    EXPECT_EQ(list.Save("x.txt", (fs::path(folder.path) / "no such folder").string()), -1);
    // A non-empty folder in the way of the file: written, but not renamed.
    fs::create_directories(fs::path(folder.path) / "taken" / "inside");
    EXPECT_EQ(list.Save("taken", folder.path), -1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

TEST(DefectListText, OlderClassesReadTheirCountsByPosition)
{
    // The plain class keeps what the file does not reach: the file ends
    // before the row section, so the row vector is left as it was.
    CBlemishPixel plain;
    plain.ZDV->AddZeilenDefekt(1, 2, 3);
    plain.Zeilendefekte = 1;
    EXPECT_EQ(ReadText(plain, "Log  \nAnzahl \t A : 1\t B : 0\t C : 1\t D : 30\t E : 40 \nLog  \nPD \t 5 \t 6 \n"), 0);
    EXPECT_EQ(Describe(plain), "30x40 P 6,5 S Z 1:2-3");

    CBlemishPixel1 withClusters;
    EXPECT_EQ(ReadText(withClusters, "Anzahl : 0 : 0 : 0 : 1 : 8 : 9 \nLog  \nLog  \nLog  \nLog  \n"
                                     "CDB \t 2 \t 3 \t 2 \t 1  \nCDZ \t 3 \t 3 \t 3   \nLog  \nLog  \n"),
              0);
    EXPECT_EQ(Describe(withClusters), "8x9 P S Z C 3,2 1x2 01");
}

TEST(DefectListText, UntrustedClusterLinesNeverReachOutsideTheMask)
{
    const std::string head = Head("Anzahl \t Clusterdefekte : 2\t Zeilenanzahl : 9\t Spaltenanzahl : 9 ") +
                             "Log  \nLog  \nLog  \n";
    struct Case
    {
        const char* name;
        std::string clusters;
        int result;
        std::string list;
    };
    const Case cases[] = {
        {"run lines outside the box are ignored",
         "CDB \t 1 \t 1 \t 2 \t 2  \nCDZ \t 0 \t 1 \t 1   \nCDZ \t 1 \t 0 \t 1   \nCDZ \t 2 \t 2 \t 3   \n"
         "CDZ \t 1 \t 2 \t 1   \nCDZ \t 2 \t 1 \t 2   \nLog  \n"
         "CDB \t 5 \t 5 \t 1 \t 1  \nCDZ \t -2147483648 \t 5 \t 5   \nCDZ \t 5 \t 5 \t 99999999999   \nLog  \n",
         0, "9x9 P S Z C 1,1 2x2 0011 5,5 1x1 0 D L8"},
        {"boxes without area or beyond a camera's mask are dropped",
         "CDB \t 1 \t 1 \t 0 \t 2  \nCDZ \t 1 \t 1 \t 1   \nLog  \n"
         "CDB \t 0 \t 0 \t 65536 \t 65536  \nLog  \n"
         "CDB \t 0 \t 0 \t -3 \t -3  \nLog  \n",
         -3, "9x9 P S Z C D L8"},
    };
    for (const Case& c : cases)
    {
        CBlemishPixel2 list;
        EXPECT_EQ(ReadText(list, head + c.clusters), c.result) << c.name;
        EXPECT_EQ(Describe(list), c.list) << c.name;
    }
}

TEST(DefectListText, ClusterBoxesOfOneFileStayWithinTheSensor)
{
    // Each box is as large as a camera mask may be; together the boxes of a
    // small sensor's file may hold no more pixels than one such mask.
    std::string text = Head("Anzahl \t Clusterdefekte : 3\t Zeilenanzahl : 9\t Spaltenanzahl : 9 ") +
                       "Log  \nLog  \nLog  \n";
    for (int i = 0; i < 3; ++i)
        text += "CDB \t 0 \t 0 \t 1000 \t 1000  \nLog  \n";
    CBlemishPixel2 list;
    EXPECT_EQ(ReadText(list, text), -3);
    EXPECT_EQ(list.CDV->akt_anz, 1);
}

TEST(DefectListText, LongLinesAreReadInPieces)
{
    // The tag is past the first 8191 characters, so the piece that holds
    // it is read as a line of its own.
    const std::string text = Head("Anzahl \t Punktdefekte : 1\t Zeilenanzahl : 4\t Spaltenanzahl : 4 ") +
                             std::string(8191, ' ') + "PD \t 1 \t 2 \nLog  \n";
    CBlemishPixel2 list;
    EXPECT_EQ(ReadText(list, text), -3);
    EXPECT_EQ(list.Punktdefekte, 0);
    const std::string shorter = Head("Anzahl \t Punktdefekte : 1\t Zeilenanzahl : 4\t Spaltenanzahl : 4 ") +
                                std::string(8000, ' ') + "PD \t 1 \t 2 \nLog  \n";
    EXPECT_EQ(ReadText(list, shorter), 0);
    EXPECT_EQ(Describe(list), "4x4 P 2,1 S Z C D L8");
}

TEST(DefectListText, FieldReaderMovesPastOneTab)
{
    struct Case
    {
        std::string line;
        int length;
        std::string rest;
        int restLength;
        int value;
    };
    const Case cases[] = {
        {"PD \t 20 \t 10 \n", 14, " 20 \t 10 \n", 10, 20},
        {" 42 no tab", 10, " 42 no tab", 10, 42},
        {"a\tword", 6, "word", 4, -7},
        {"a\t-15x", 6, "-15x", 4, -15},
        {"a\t99999999999", 13, "99999999999", 11, 2147483647},
        // Only the first `length` characters are the line's text.
        {"a\t12\t3", 1, "a\t12\t3", 1, -7},
    };
    for (const Case& c : cases)
    {
        std::string line = c.line;
        int length = c.length;
        int value = -7;
        EXPECT_EQ(GetNextInteger(line, length, "\t", value), 1);
        EXPECT_EQ(line, c.rest) << c.line;
        EXPECT_EQ(length, c.restLength) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

} // namespace
