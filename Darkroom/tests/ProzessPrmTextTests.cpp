#include "ProzessPrmLists.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace prozessprm_test;

namespace {

class ProzessPrmText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "prozessprm-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string FileText(const std::string& name) const
    {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // ReadFromTxtBuffer of text into list.
    static int ReadText(ProzessPrmListe& list, std::string text)
    {
        return list.ReadFromTxtBuffer(static_cast<int>(text.size() + 1), text.data());
    }

    std::string dir;
};

// A file of two records, B then A, without its creation-time line.
const std::string kHead = "Log  \nLog \t Erzeugungszeit (GM) : Tue Dec 15 16:20:07 2026\nLog  \nAnzahl \t ProzessPrm : 2 \nLog  \n";
const std::string kRecordB =
    "ProzessPrm \t 0  \nName \t B  \nOPrmLen \t 3  \nOPrm \t 3 \t 1000 \t -7 \t  \nIPrmLen \t 2  \n"
    "IPrm \t 4 \t -1 \t  \nDPrmLen \t 1  \nDPrm \t 0.123457 \t  \n";
const std::string kRecordA =
    "ProzessPrm \t 1  \nName \t A  \nOPrmLen \t 2  \nOPrm \t 1 \t 2 \t  \nIPrmLen \t 0  \nIPrm \t  \n"
    "DPrmLen \t 1  \nDPrm \t 1.250000 \t  \n";
const std::string kTail = "Log  \n";

}  // namespace

// The file carries every value with a point decimal separator and six
// decimals; both readers give the records back in reverse order.
TEST_F(ProzessPrmText, SaveWritesTheLayoutAndBothReadersReturnTheRecords)
{
    auto list = NewList();
    Add(*list, "A", {1, 2}, {}, {1.25});
    Add(*list, "B", {3, 1000, -7}, {4, -1}, {0.1234567});
    ASSERT_EQ(list->Save(dir, "prm.txt"), 0);
    EXPECT_EQ(list->DateiName, "prm.txt");
    EXPECT_EQ(list->Verzeichnis, dir);

    std::string text = FileText("prm.txt");
    const std::size_t timeAt = text.find(" : ") + 3;
    ASSERT_EQ(text.find('\n', timeAt) - timeAt, 24u) << text;
    text.replace(timeAt, 24, "Tue Dec 15 16:20:07 2026");
    EXPECT_EQ(text, kHead + kRecordB + kRecordA + kTail);

    const std::vector<std::string> expected = {"A|1 2 ||1.25 ", "B|3 1000 -7 |4 -1 |0.123457 "};
    auto loaded = NewList();
    EXPECT_EQ(loaded->Load(dir, "prm.txt"), 0);
    EXPECT_EQ(Describe(*loaded), expected);

    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& t : {text, crlf}) {
        auto fromMemory = NewList();
        EXPECT_EQ(ReadText(*fromMemory, t), 0);
        EXPECT_EQ(Describe(*fromMemory), expected);
    }
}

TEST_F(ProzessPrmText, ReadersAddToTheRecordsAlreadyHeld)
{
    auto list = NewList();
    Add(*list, "Old", {9}, {}, {});
    EXPECT_EQ(ReadText(*list, kHead + kRecordA + kTail), 0);
    EXPECT_EQ(Describe(*list), (std::vector<std::string>{"A|1 2 ||1.25 ", "Old|9 ||"}));
}

// Damaged or cut text ends reading with -1; the records completed before
// stay in the list.
TEST_F(ProzessPrmText, DamagedTextFailsKeepingTheRecordsBefore)
{
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case
    {
        const char* what;
        std::string text;
        int records;
        int fileResult = -1;  // a file's last line needs no line end
    };
    const std::vector<Case> cases = {
        {"values line without its keyword", kHead + kRecordB + replaced(kRecordA, "IPrm \t", "XXXX \t") + kTail, 1},
        {"fewer values than the length says", kHead + replaced(kRecordB, "IPrmLen \t 2", "IPrmLen \t 3") + kTail, 0},
        {"huge length on a short line", kHead + replaced(kRecordB, "IPrmLen \t 2", "IPrmLen \t 2000000000") + kTail, 0},
        {"negative length", kHead + replaced(kRecordB, "IPrmLen \t 2", "IPrmLen \t -2") + kTail, 0},
        {"int beyond int", kHead + replaced(kRecordB, "\t 1000 \t", "\t 3000000000 \t") + kTail, 0},
        {"value that is no number", kHead + replaced(kRecordB, "0.123457", "x") + kTail, 0},
        {"length line without a tab", kHead + replaced(kRecordB, "OPrmLen \t 3", "OPrmLen 3") + kTail, 0},
        {"text ends after a record", kHead + kRecordB, 1},
        {"last line without its line end", kHead + kRecordB + "Log  ", 1, 0},
        {"text ends inside a record", kHead + kRecordB.substr(0, 40), 0},
        {"file of an empty list", "Log  \nLog \t x\nLog  \nAnzahl \t ProzessPrm : 0 \nLog  \nLog  \n", 0},
        {"empty text", "", 0},
    };
    for (const Case& c : cases) {
        auto list = NewList();
        EXPECT_EQ(ReadText(*list, c.text), -1) << c.what;
        EXPECT_EQ(list->Anzahl, c.records) << c.what;
        WriteFile("bad.txt", c.text);
        auto loaded = NewList();
        EXPECT_EQ(loaded->Load(dir, "bad.txt"), c.fileResult) << c.what;
        EXPECT_EQ(loaded->Anzahl, c.records) << c.what;
    }
}

// A file read line by line takes an empty line as a line, which ends the
// records; the memory reader passes over it.
TEST_F(ProzessPrmText, EmptyLineEndsTheFileButNotTheMemoryText)
{
    const std::string text = kHead + kRecordB + "\n" + kRecordA + kTail;
    WriteFile("gap.txt", text);
    auto loaded = NewList();
    EXPECT_EQ(loaded->Load(dir, "gap.txt"), 0);
    EXPECT_EQ(loaded->Anzahl, 1);
    auto fromMemory = NewList();
    EXPECT_EQ(ReadText(*fromMemory, text), 0);
    EXPECT_EQ(fromMemory->Anzahl, 2);
}

// A values line far longer than a classic line buffer is read whole.
TEST_F(ProzessPrmText, LongValueLinesSurviveTheRoundTrip)
{
    auto list = NewList();
    std::vector<double> many(3000);
    for (std::size_t k = 0; k < many.size(); ++k)
        many[k] = -1.5e6 + static_cast<double>(k) * 0.25;
    Add(*list, "Wide", {1}, {INT_MIN, INT_MAX}, many);
    ASSERT_EQ(list->Save(dir, "wide.txt"), 0);
    auto loaded = NewList();
    ASSERT_EQ(loaded->Load(dir, "wide.txt"), 0);
    EXPECT_EQ(Describe(*loaded), Describe(*list));
}

TEST_F(ProzessPrmText, SaveAndLoadReportMissingFiles)
{
    auto list = NewList();
    Add(*list, "A", {1}, {}, {});
    EXPECT_EQ(list->Save(dir + "/missing", "prm.txt"), -1);
    EXPECT_EQ(list->Verzeichnis, dir + "/missing");
    EXPECT_EQ(list->Load(dir, "absent.txt"), -1);
    EXPECT_EQ(list->Anzahl, 1);
    // A failed save leaves no temporary file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(ProzessPrmLines, NextLineEndPassesOverLineEndsAtTheStart)
{
    ProzessPrmListe2 list;
    unsigned long pos = 99;
    EXPECT_EQ(list.GetNextZeilenPos("ab\r\ncd\n", 0, pos), 0);
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(list.GetNextZeilenPos("ab\r\ncd\n", 3, pos), 0);
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(list.GetNextZeilenPos("ab\r\ncd", 3, pos), -1);
    EXPECT_EQ(list.GetNextZeilenPos("ab", 7, pos), -1);
    EXPECT_EQ(pos, 6u);
}
