// The frame-feature vocabulary: names, register layouts and their dumps.
#include "FrameFeatureTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using FF = FrameFeatureTypes;

// What the debug dump writes.
std::string Dumped(const std::function<void()>& print)
{
    std::FILE* file = std::tmpfile();
    std::FILE* before = FF::SetDebugStream(file);
    print();
    FF::SetDebugStream(before);
    std::fflush(file);
    std::string text(std::size_t(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
}

} // namespace

TEST(LodenFrameFeatureTypes, NamesAndTheirOutOfRangeAnswers)
{
    EXPECT_STREQ(FF::PinEventType2Str(3), "invalid");
    EXPECT_STREQ(FF::PinEventType2Str(6), "kPE_BoothEdges");
    EXPECT_STREQ(FF::FrameFeatureId2Str(8), "unknown");
    EXPECT_STREQ(FF::FrameFeatureId2Str(101), "unknown");
    EXPECT_STREQ(FF::FrameFeatureId2Str(77), "kFF_BinSkipY");
    EXPECT_STREQ(FF::FrameFeatureId2Str(100), "kFF_AcqBlock20");
    EXPECT_STREQ(FF::BlockNumber2Str(21), "invalid");
    EXPECT_STREQ(FF::PixelClockType2Str(3), "kPC_16384kHz");
    EXPECT_STREQ(FF::PixelClockType2Str(6), "invalid");
    EXPECT_STREQ(FF::SubsamplingType2Str(4), "unknown");
    EXPECT_STREQ(FF::BlockType2Str(0xFFFFFFFF), "invalid");
}

TEST(LodenFrameFeatureTypes, ModeGeneral1LayoutReadsAndWritesItsFields)
{
    const std::uint16_t value = 0x0100;
    EXPECT_EQ(FF::FrmFeatModeGeneral1::pixelbytes.Get(value), 1u);
    EXPECT_EQ(FF::FrmFeatModeGeneral1::stabletrans.Get(value), 0u);
    EXPECT_EQ(FF::FrmFeatModeGeneral1::reduce.Get(value), std::uint32_t(FF::kRT_Sqrt));
    const std::string dump = Dumped([value] { FF::Print("mode", value, FF::FrmFeatModeGeneral1::kFields, 0); });
    EXPECT_NE(dump.find("mode={\n"), std::string::npos);
    EXPECT_NE(dump.find("  pixelbytes=1/0x1/\"2bpp\",\n"), std::string::npos);
    EXPECT_NE(dump.find("  stabletrans=0/0x0/\"max-speed\",\n"), std::string::npos);
    EXPECT_NE(dump.find("  reduce=0/0x0/\"kRT_Sqrt\",\n"), std::string::npos);

    std::uint16_t written = 0xFFFF;
    written = FF::FrmFeatModeGeneral1::pixclock.Put(written, 3);
    written = FF::FrmFeatModeGeneral1::swap16.Put(written, 0);
    EXPECT_EQ(written, 0xFF7B);
    EXPECT_EQ(FF::FrmFeatBinSkip::skip1.Put(0, 8) | FF::FrmFeatBinSkip::bin1.Put(0, 1), 0x81);
}

TEST(LodenFrameFeatureTypes, AcquisitionBlocksDumpByTheirType)
{
    // An indirect delay block naming the exposure delay registers.
    const std::uint16_t block = std::uint16_t(FF::kBT_Delay | (2 << 4) | (48 << 8));
    const std::string dump = Dumped([block] { FF::PrintAcqBlock("block", block, 1); });
    EXPECT_NE(dump.find("    count=2/0x2,\n"), std::string::npos);
    EXPECT_NE(dump.find("    index=48/0x30/\"kFF_ExposureDelayLow\",\n"), std::string::npos);
    FF::DelayType type;
    ASSERT_TRUE(FF::DelayTypeOfRegister(48, type));
    EXPECT_EQ(type, FF::kDT_Exposure);
    EXPECT_FALSE(FF::DelayTypeOfRegister(44, type));
    FF::ScannerPosType position;
    ASSERT_TRUE(FF::ScannerPosTypeOfRegister(47, position));
    EXPECT_EQ(position, FF::kSP_Next);
    EXPECT_FALSE(FF::ScannerPosTypeOfRegister(48, position));
}
