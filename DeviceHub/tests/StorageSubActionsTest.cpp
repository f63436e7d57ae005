// The corrections the storage object lists for a downloaded black reference
// and image: by the switches, the back's type, the integration time and the
// stored file's format.
#include "HCStorage.h"
#include "HCWorkerIF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Codes(const TKList<unsigned int>& list)
{
    std::vector<std::string> codes;
    for (std::uint64_t i = 0; i < list.Count(); ++i) {
        const unsigned int code = *list.Get(i);
        codes.push_back({char(code >> 24), char(code >> 16), char(code >> 8), char(code)});
    }
    return codes;
}

struct SubActionCase {
    const char* name;
    HCStorage::Corrections on;
    UInt32 backType;
    double integrationTime;
    UInt32 format;
    std::vector<std::string> expected;
};

TEST(StorageSubActions, ImagesListTheirCorrectionsInOrder)
{
    const HCStorage::Corrections all{true, true, true, true};
    const std::vector<std::string> usual = {"Comp", "Blem", "Shad", "Blem", "Stch"};
    const std::vector<SubActionCase> cases = {
        {"another back never marks hot spots", all, tk_fourcc("TBCK"), 5.0, tk_fourcc("RAW "), usual},
        {"a long exposure of a Karst back", all, tk_fourcc("KR22"), 1.0, tk_fourcc("RAW "),
         {"Comp", "Blem", "HSMk", "Shad", "HSpt", "Blem", "Stch"}},
        {"a slightly shorter one", all, tk_fourcc("KR54"), 0.99, tk_fourcc("RAW "), usual},
        {"a time that does not compare", all, tk_fourcc("KR75"), std::nan(""), tk_fourcc("RAW "), usual},
        {"hot spots switched off", {true, true, true, false}, tk_fourcc("KR75"), 2.0, tk_fourcc("RAW "), usual},
        {"everything switched off", {false, false, false, false}, tk_fourcc("KR22"), 2.0, tk_fourcc("RAW "), {"Comp"}},
        {"a stored file", all, tk_fourcc("KR22"), 2.0, tk_fourcc("DNG "), {"Comp"}},
        {"no format code", {true, false, false, true}, tk_fourcc("TBCK"), 2.0, 0, {"Comp", "Blem", "Blem"}},
    };
    for (const SubActionCase& c : cases) {
        HCRawImage_v1 raw{};
        raw.MetaData.IntegrationTime = c.integrationTime;
        raw.Info.ImageFormat = c.format;
        EXPECT_EQ(Codes(HCStorage::ImageSubActions(c.on, c.backType, raw)), c.expected) << c.name;
    }
}

TEST(StorageSubActions, BlackReferencesGetCompressionAndBlemishes)
{
    EXPECT_EQ(Codes(HCStorage::BlackRefSubActions(true)), (std::vector<std::string>{"Comp", "Blem"}));
    EXPECT_EQ(Codes(HCStorage::BlackRefSubActions(false)), (std::vector<std::string>{"Comp"}));
}

} // namespace
