#include "ProzessPrmLists.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace prozessprm_test;

namespace {

constexpr long kUntouched = 0x5a5a5a5a;

std::vector<long> Written(ProzessPrmListe& list)
{
    std::vector<long> words(static_cast<std::size_t>(list.GetBufSizeLong()), kUntouched);
    EXPECT_EQ(list.WriteToBuffer(static_cast<int>(words.size()), words.data()), static_cast<int>(words.size()));
    return words;
}

long Reversed(long w)
{
    return static_cast<long>(__builtin_bswap64(static_cast<unsigned long>(w)));
}

}  // namespace

TEST(ProzessPrmBuffer, EmptyListWritesTheHeaderOnly)
{
    auto list = NewList();
    EXPECT_EQ(list->GetBufSizeLong(), 65);
    std::vector<long> words = Written(*list);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 0);
    EXPECT_GT(words[2], 0);
    EXPECT_EQ(words[3], kUntouched);
    EXPECT_EQ(words[63], kUntouched);
    EXPECT_EQ(words[64], 0);
    Add(*list, "Gone", {1}, {}, {});
    EXPECT_EQ(list->ReadFromBuffer(65, words.data()), 65);
    EXPECT_EQ(list->Anzahl, 0);
}

// The required size counts 68 words and two per double for each record,
// more than the record fills.
TEST(ProzessPrmBuffer, WriterDemandsTheRequiredSize)
{
    auto list = NewList();
    Add(*list, "IDBE_BILD_INOUT_PRM", {3, 1000, 0}, {}, {0.5, -2.0});
    EXPECT_EQ(list->GetBufSizeLong(), 140);
    std::vector<long> words(140, kUntouched);
    EXPECT_EQ(list->WriteToBuffer(139, words.data()), -140);
    EXPECT_EQ(words, std::vector<long>(140, kUntouched));
    EXPECT_EQ(list->WriteToBuffer(140, words.data()), 140);
    EXPECT_EQ(words[65], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&words[66])), "IDBE_BILD_INOUT_PRM");
    EXPECT_EQ(words[98], 3);
    EXPECT_EQ(words[102], 0);  // no int parameters
    EXPECT_EQ(words[103], 2);
    EXPECT_EQ(words[106], kUntouched);
    auto again = NewList();
    EXPECT_EQ(again->ReadFromBuffer(140, words.data()), 106);
}

// Records come back in reverse order, also from a buffer whose words are
// all byte-reversed.
TEST(ProzessPrmBuffer, RoundTripInBothByteOrders)
{
    auto list = NewList();
    Add(*list, "A", {-1, 0, INT_MAX}, {INT_MIN, 7}, {});
    Add(*list, "B", {2}, {}, {0.1, -1e300});
    const std::vector<long> words = Written(*list);
    const std::vector<std::string> expected = {Describe(list->Kopf->Next->Prm), Describe(list->Kopf->Prm)};

    // Name words hold bytes in their own order: B's at 66 to 97, A's at 105 to 136.
    std::vector<long> swapped = words;
    for (std::size_t k = 0; k < swapped.size(); ++k)
        if (!(k >= 66 && k < 98) && !(k >= 105 && k < 137))
            swapped[k] = Reversed(swapped[k]);
    for (std::vector<long> buffer : {words, swapped}) {
        auto read = NewList();
        EXPECT_GT(read->ReadFromBuffer(static_cast<int>(buffer.size()), buffer.data()), 65);
        EXPECT_EQ(Describe(*read), expected);
    }
}

TEST(ProzessPrmBuffer, VersionCheck)
{
    struct Case
    {
        long word0, word1;
        int result;
    };
    for (const Case& c : {Case{2, 0, 1}, Case{1, 5, 1}, Case{1, -3, 65}, Case{0, 0, 65}}) {
        auto list = NewList();
        Add(*list, "Kept", {1}, {}, {});
        std::vector<long> words(65, 0);
        words[0] = c.word0;
        words[1] = c.word1;
        EXPECT_EQ(list->ReadFromBuffer(65, words.data()), c.result) << c.word0 << ' ' << c.word1;
        EXPECT_EQ(list->Anzahl, c.result == 1 ? 1 : 0);
        EXPECT_EQ(words[1], c.result == 1 ? c.word1 : 0);
    }
}

// A buffer that is cut short or carries an impossible length ends reading at
// the damaged record; no word at or beyond the size is read.
TEST(ProzessPrmBuffer, DamagedRecordsEndReadingInsideTheSize)
{
    auto list = NewList();
    Add(*list, "Second", {5, 6}, {1}, {2.0});
    Add(*list, "First", {1}, {}, {});
    const std::vector<long> words = Written(*list);
    const int first = 65 + 36 + 1;  // where the second record starts
    struct Case
    {
        const char* what;
        int size;
        int lengthWord;  // index of a length to damage, or 0
        long length;
    };
    const std::vector<Case> cases = {
        {"size ends inside the name", first + 10, 0, 0},
        {"size ends inside the values", first + 36, 0, 0},
        {"negative length", static_cast<int>(words.size()), first + 33, -1},
        {"length beyond the size", static_cast<int>(words.size()), first + 33, 1L << 40},
        {"header only", 64, 0, 0},
    };
    for (const Case& c : cases) {
        // An exact-size copy lets the sanitizer see any read beyond it.
        std::vector<long> buffer(words.begin(), words.begin() + std::max(c.size, 0));
        if (c.lengthWord)
            buffer[static_cast<std::size_t>(c.lengthWord)] = c.length;
        auto read = NewList();
        const int result = read->ReadFromBuffer(c.size, buffer.data());
        if (c.size < 65) {
            EXPECT_EQ(result, -1) << c.what;
            continue;
        }
        EXPECT_EQ(result, first) << c.what;
        EXPECT_EQ(Describe(*read), std::vector<std::string>{"First|1 ||"}) << c.what;
    }
}
