#include "TKSwap.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> counting(std::size_t n)
{
    std::vector<unsigned char> bytes(n);
    std::iota(bytes.begin(), bytes.end(), 1);
    return bytes;
}

// The text of what TKSwapStruct throws, or "" when it does not.
std::string failure(std::vector<unsigned char>& record, const char* layout)
{
    try {
        TKSwapStruct(record.data(), unsigned(record.size()), layout);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(TKSwap, ReversesEachValueInPlaceAndWhileCopying)
{
    std::vector<unsigned char> bytes = counting(13);
    const std::vector<unsigned char> expected = {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9};
    std::vector<unsigned char> target(13, 0);
    // Unaligned on purpose: one byte in.
    TKSwapCopy(reinterpret_cast<const int*>(bytes.data()), reinterpret_cast<int*>(target.data() + 1), 3);
    EXPECT_EQ(std::vector<unsigned char>(target.begin() + 1, target.end()), expected);
    EXPECT_EQ(bytes, counting(13));
    TKSwap(reinterpret_cast<int*>(bytes.data()), 3);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 12), expected);

    std::vector<unsigned char> words = counting(16);
    TKSwap(reinterpret_cast<short*>(words.data()), 2);
    TKSwap(reinterpret_cast<long long*>(words.data() + 8), 1);
    EXPECT_EQ(words, (std::vector<unsigned char>{2, 1, 4, 3, 5, 6, 7, 8, 16, 15, 14, 13, 12, 11, 10, 9}));
}

TEST(TKSwapStruct, LayoutMustCoverTheRecordExactly)
{
    struct Case {
        const char* layout;
        std::string thrown;
        std::vector<unsigned char> after;
    };
    const Case cases[] = {
        {"1b,2a", "", {2, 1, 3, 4}},
        {"1b,1a", "specifier string too short", {2, 1, 3, 4}},
        {"3c", "specifier string too long", {1, 2, 3, 4}},
        {"1x", "specifier string contains invalid size character", {1, 2, 3, 4}},
        {"4", "specifier string contains invalid size character", {1, 2, 3, 4}},
        {" 1c", "specifier string contains invalid size character", {1, 2, 3, 4}},
        {"1Cjunk", "", {4, 3, 2, 1}},
        {"b,1c", "", {4, 3, 2, 1}},
        {"2b,", "specifier string contains invalid size character", {2, 1, 4, 3}},
        // A count that would wrap around 32 or 64 bits is still too long.
        {"1073741825c", "specifier string too long", {1, 2, 3, 4}},
        {"99999999999999999999999d", "specifier string too long", {1, 2, 3, 4}},
        {"18446744073709551619a", "specifier string too long", {1, 2, 3, 4}}, // 2^64 + 3
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> record = counting(4);
        EXPECT_EQ(failure(record, c.layout), c.thrown) << c.layout;
        EXPECT_EQ(record, c.after) << c.layout;
    }
}

TEST(TKSwapStruct, ItemsAreNotRepeatedOverTheRecord)
{
    std::vector<unsigned char> record = counting(96);
    EXPECT_EQ(failure(record, "4c,64a,4c"), "");
    EXPECT_EQ(record[0], 4);
    EXPECT_EQ(record[16], 17);
    EXPECT_EQ(record[80], 84);

    record = counting(96);
    EXPECT_EQ(failure(record, "4c"), "specifier string too short");
    EXPECT_EQ(record[12], 16); // the four fields were reversed before the failure
    EXPECT_EQ(record[16], 17);
}
