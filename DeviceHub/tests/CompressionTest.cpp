#include "CpuDispatch.h"
#include "HCCompression.h"
#include "HCWorkerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kSqrt = HCCompression::kCompression8BitSqrt;

class Compression : public WorkerFixture<HCCompression> {
protected:
    // Data whose image has a memory of that size holding the bytes and a
    // record of that format.
    HCCorrectionData* Data(const std::vector<std::uint8_t>& bytes, std::uint64_t size, unsigned width,
                           unsigned height, unsigned bits, std::uint32_t compression, std::uint32_t imageType = 0)
    {
        return WorkerFixture::Data(bytes.data(), bytes.size(), size, [&](HCImageInfo_v1& info) {
            info.ImageDim = {{width, height}, bits};
            info.Compression = compression;
            info.ImageType = imageType;
        });
    }
};

TEST(CompressionTable, EveryEntryFollowsTheSquareLaw)
{
    for (unsigned depth = 9; depth <= 16; ++depth) {
        const HCCompression::ExpansionTable& table = HCCompression::Table(depth);
        const double maximum = std::pow(2.0, depth) - 1;
        for (unsigned i = 0; i < 255; ++i)
            ASSERT_EQ(table[i], int(std::pow(i / 254.0, 2) * maximum + 0.5)) << depth << "/" << i;
        EXPECT_EQ(table[255], maximum) << depth;
        EXPECT_EQ(&HCCompression::Table(depth), &table) << "built once";
    }
    const unsigned at14[][2] = {{0, 0}, {1, 0}, {2, 1}, {10, 25}, {64, 1040}, {127, 4096}, {128, 4161},
        {200, 10157}, {253, 16254}, {254, 16383}, {255, 16383}};
    for (const auto& entry : at14)
        EXPECT_EQ(HCCompression::Table(14)[entry[0]], entry[1]) << entry[0];
    EXPECT_EQ(HCCompression::Table(16)[127], 16384);
    EXPECT_EQ(HCCompression::Table(16)[254], 65535);
}

// Every code at every depth, at each instruction-set level, over spans that
// end inside and on the edges of the wider groups, in one buffer and into
// another: the samples of the span equal the table's, nothing else changes.
TEST(CompressionTable, ExpansionAtEveryLevelEqualsTheTable)
{
    // Puts the detected level back also when an assertion ends the test
    // early, so that the tests after it run at their usual level.
    struct RestoreLevel {
        const CpuLevel detected = ActiveCpuLevel();
        ~RestoreLevel() { SetCpuLevelForTesting(detected); }
    } const restore;
    struct Span {
        std::size_t first;
        std::size_t end;
    } const spans[] = {{0, 0}, {0, 1}, {0, 31}, {0, 32}, {0, 33}, {1, 64}, {3, 67}, {0, 600}, {7, 611}};
    for (const CpuLevel level : {CpuLevel::Baseline, CpuLevel::X86_64_V3}) {
        SetCpuLevelForTesting(level);
        for (unsigned depth = 1; depth <= 16; ++depth) {
            const HCCompression::ExpansionTable& table = HCCompression::Table(depth);
            for (const Span& span : spans) {
                for (const bool inPlace : {false, true}) {
                    const std::string name = "level " + std::to_string(int(level)) + " depth " + std::to_string(depth)
                        + " [" + std::to_string(span.first) + ", " + std::to_string(span.end) + ")"
                        + (inPlace ? " in place" : " copy");
                    // Codes 37 i + 11 run through all 256 values every 256 samples.
                    std::vector<std::uint8_t> codes(span.end);
                    for (std::size_t i = 0; i < codes.size(); ++i)
                        codes[i] = static_cast<std::uint8_t>(i * 37 + 11);
                    std::vector<std::uint16_t> out(span.end + 2, 0xA5A5);
                    const std::uint8_t* source = codes.data();
                    if (inPlace) {
                        std::copy(codes.begin(), codes.end(), reinterpret_cast<std::uint8_t*>(out.data()));
                        source = reinterpret_cast<const std::uint8_t*>(out.data());
                    }
                    HCCompression::Expand(out.data(), source, span.first, span.end, depth);
                    for (std::size_t i = span.first; i < span.end; ++i)
                        ASSERT_EQ(out[i], table[codes[i]]) << name << " sample " << i;
                    EXPECT_EQ(out[span.end], 0xA5A5) << name;
                    for (std::size_t i = 0; i < span.first && !inPlace; ++i)
                        ASSERT_EQ(out[i], 0xA5A5) << name << " before the span";
                }
            }
        }
    }
}

// A copy into the prepared destination and an expansion in the image's own
// memory, an odd sample count and three samples per RGB pixel.
TEST_F(Compression, ExpandsOnACopyOrInPlace)
{
    struct Case {
        const char* name;
        bool inPlace;
        unsigned width;
        unsigned height;
        std::uint32_t imageType;
    } const cases[] = {
        {"copy", false, 7, 3, 0},
        {"in place", true, 7, 3, 0},
        {"in place, chunks of whole groups and rest", true, 61, 7, 0},
        {"RGB copy", false, 5, 2, HCCompression::kImageTypeRGB},
        {"RGB in place", true, 4, 1, HCCompression::kImageTypeRGB},
    };
    const HCCompression::ExpansionTable& table = HCCompression::Table(14);
    for (const Case& c : cases) {
        const std::size_t samples = std::size_t(c.width) * c.height * (c.imageType != 0 ? 3 : 1);
        std::vector<std::uint8_t> coded(samples);
        for (std::size_t i = 0; i < samples; ++i)
            coded[i] = static_cast<std::uint8_t>(i * 37 + 11);
        HCCorrectionData* const data = Data(coded, c.inPlace ? samples * 2 : samples, c.width, c.height, 14, kSqrt,
                                            c.imageType);
        EXPECT_EQ(mWorker->GetTargetSize(data), samples * 2) << c.name;
        mQueue->mInstallDestination = !c.inPlace;
        Run(data);
        ASSERT_TRUE(Valid(data)) << c.name;
        EXPECT_EQ(data->GetImage()->GetMemory().GetSize(), samples * 2) << c.name;
        const std::vector<std::uint16_t> out = Samples<std::uint16_t>(data);
        for (std::size_t i = 0; i < samples; ++i)
            ASSERT_EQ(out[i], table[coded[i]]) << c.name << " sample " << i;
        EXPECT_EQ(data->GetMemory(HCCorrectionData::eDestination), nullptr) << c.name;
    }
}

TEST_F(Compression, ReportsProgressAndEndWords)
{
    HCCorrectionData* const data = Data({0, 127, 254, 255}, 4, 2, 2, 14, kSqrt);
    Run(data);
    EXPECT_EQ(Samples<std::uint16_t>(data), (std::vector<std::uint16_t>{0, 4096, 16383, 16383}));
    const std::vector<CorrectionReport> reports = mCallback->Reports();
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports.front().status, 0x126u);
    EXPECT_EQ(reports.front().progress, 0u);
    EXPECT_EQ(reports.front().total, 4u);
    for (std::size_t i = 0; i + 2 < reports.size(); ++i)
        EXPECT_EQ(reports[i].status, 0x126u);
    EXPECT_EQ(reports[reports.size() - 3].progress, 4u);
    EXPECT_EQ(reports[reports.size() - 2].status, 298u);
    EXPECT_EQ(reports.back().status, 511u);
    EXPECT_EQ(mQueue->EndWords(data->GetContext()), (std::vector<unsigned>{298, 511}));
}

TEST_F(Compression, CopiesUncompressedSamplesUnlessTheBufferIsShared)
{
    std::vector<std::uint8_t> bytes(3 * 2 * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(200 - i);
    HCCorrectionData* const copied = Data(bytes, bytes.size(), 3, 2, 12, 0);
    Run(copied);
    ASSERT_TRUE(Valid(copied));
    EXPECT_EQ(0, std::memcmp(copied->GetImage()->GetMemory().GetBuffer(), bytes.data(), bytes.size()));

    mQueue->mInstallDestination = false;
    const std::size_t before = mCallback->Reports().size();
    HCCorrectionData* const shared = Data(bytes, bytes.size(), 3, 2, 12, 0);
    Run(shared);
    EXPECT_TRUE(Valid(shared));
    const std::vector<CorrectionReport> reports = mCallback->Reports();
    ASSERT_EQ(reports.size() - before, 4u) << "progress 0, the total and the two end words";
    EXPECT_EQ(reports[before].progress, 0u);
    EXPECT_EQ(reports[before + 1].progress, 12u);
}

// A stop at the first report, a record larger than its memory and an
// unknown compression each end the step with a destination that is not
// valid and was not written.
TEST_F(Compression, RefusedOrStoppedStepsWriteNothing)
{
    mCallback->SetAnswer([](const CorrectionReport& r) { return r.status == 0x126 && r.progress == 0; });
    HCCorrectionData* const stopped = Data({1, 2, 3, 4}, 4, 2, 2, 14, kSqrt);
    Run(stopped);
    mCallback->SetAnswer(nullptr);
    HCCorrectionData* const tooLarge = Data(std::vector<std::uint8_t>(16, 9), 16, 64, 64, 14, kSqrt);
    HCCorrectionData* const tooDeep = Data(std::vector<std::uint8_t>(16, 9), 16, 2, 2, 17, 0);
    HCCorrectionData* const unknown = Data({1, 2, 3, 4}, 4, 2, 2, 14, tk_fourcc("ZIP "));
    for (HCCorrectionData* data : {tooLarge, tooDeep, unknown})
        Run(data);
    for (HCCorrectionData* data : {stopped, tooLarge, tooDeep, unknown})
        ExpectUntouched(data, std::to_string(data->GetContext()).c_str());
}

// Two cameras, each with its own queue and worker, expand 14- and 16-bit
// images at the same time; each gets the values of its own depth.
TEST_F(Compression, DepthsExpandedAtOnceKeepTheirOwnValues)
{
    TestCorrectionQueue other(1);
    HCCompression otherWorker(other, other);
    other.Append(otherWorker);
    constexpr std::size_t kSamples = 1 << 16;
    std::vector<std::uint8_t> coded(kSamples);
    for (std::size_t i = 0; i < kSamples; ++i)
        coded[i] = static_cast<std::uint8_t>(i);
    std::vector<HCCorrectionData*> datas14;
    std::vector<HCCorrectionData*> datas16;
    for (int i = 0; i < 8; ++i) {
        datas14.push_back(Data(coded, kSamples, 256, 256, 14, kSqrt));
        datas16.push_back(Data(coded, kSamples, 256, 256, 16, kSqrt));
    }
    std::thread second([&] {
        TKList<unsigned> types;
        types.Append(eHCWorkerCompression);
        for (HCCorrectionData* data : datas16)
            other += *new HCCorrectionJob(data, types, *mCallback, HCCorrectionJob::kPriorityImage);
        other.WaitForDone(datas16.size());
    });
    for (HCCorrectionData* data : datas14)
        Run(data);
    second.join();
    other.StopThreads();
    for (auto [datas, depth] : {std::pair{datas14, 14u}, std::pair{datas16, 16u}}) {
        const HCCompression::ExpansionTable& table = HCCompression::Table(depth);
        for (HCCorrectionData* data : datas) {
            const std::vector<std::uint16_t> out = Samples<std::uint16_t>(data);
            for (std::size_t i = 0; i < kSamples; i += 97)
                ASSERT_EQ(out[i], table[coded[i]]) << depth;
        }
    }
}

// The armed dump writes the input and output of the next job, then disarms
// at the job after it.
TEST_F(Compression, Write2FileDumpsTheNextJobOnly)
{
    std::string pattern = ::testing::TempDir() + "hcdump-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    TKList<TKString> arguments;
    arguments.Append(TKString(folder.c_str()));
    mWorker->Write2File(arguments, 0);

    HCCorrectionData* const first = Data(std::vector<std::uint8_t>(6 * 4, 200), 6 * 4, 6, 4, 14, kSqrt);
    HCRawImage_v1 raw = first->GetImage()->GetRawImage();
    raw.MetaData.IntegrationTime = 0.25;
    raw.MetaData.Spare16[0] = 1;
    raw.MetaData.Spare16[1] = 1;
    first->GetImage()->SetRawImage(raw);
    Run(first);
    Run(Data(std::vector<std::uint8_t>(6 * 4, 100), 6 * 4, 6, 4, 14, kSqrt));

    struct Dump {
        std::string name;
        std::size_t size;
    } const dumps[] = {{"_6(1)x4(1)_0.250s_src.raw", 24}, {"_6(1)x4(1)_0.250s_dst.raw", 48}};
    std::vector<std::string> names;
    for (const Dump& d : dumps) {
        const std::vector<unsigned char> bytes = ReadFile(folder + "/" + d.name);
        EXPECT_EQ(bytes.size(), d.size) << d.name;
        ::unlink((folder + "/" + d.name).c_str());
    }
    EXPECT_EQ(::rmdir(folder.c_str()), 0) << "the second job wrote nothing";
    const std::vector<std::uint16_t> out = Samples<std::uint16_t>(first);
    EXPECT_EQ(out[0], HCCompression::Table(14)[200]);
}

} // namespace
