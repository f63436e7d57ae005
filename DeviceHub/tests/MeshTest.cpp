#include "BayerLayout.h"
#include "ColorCameraScanCalibration.h"
#include "HCMesh.h"
#include "HCWorkerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRGGB = tk_fourcc("RGGB");
constexpr std::uint32_t kGRBG = tk_fourcc("GRBG");
constexpr std::uint32_t kBGGR = tk_fourcc("BGGR");

using Scene = std::function<unsigned short(std::uint32_t shot, std::uint32_t r, std::uint32_t c)>;

struct Series {
    std::uint32_t shots, w, h, type;
};

// Shot k of a series sits at column k % s, row k / s of the scan grid.
HCShotPosition PositionOf(std::uint32_t k, std::uint32_t shots)
{
    const std::uint32_t s = shots == 4 ? 2 : shots == 16 ? 4 : 6;
    return {k % s, k / s};
}

class Mesh : public WorkerFixture<HCMesh> {
protected:
    void SetUp() override
    {
        WorkerFixture<HCMesh>::SetUp();
        // The correction part gives each mesh step the series' destination.
        mQueue->afterPrepare = [this] {
            if (mCurrent == nullptr)
                return;
            if (mShotsAfterPrepare != 0) {
                HCRawImage_v1 raw = mCurrent->GetImage()->GetRawImage();
                raw.MetaData.NumShots = mShotsAfterPrepare;
                mCurrent->GetImage()->SetRawImage(raw);
            }
            HCMemoryIF* const travelling = mCurrent->GetMemory(HCCorrectionData::eMultishotBuffer);
            if (travelling != nullptr) {
                mCurrent->SetMemory(HCCorrectionData::eDestination, travelling);
                mCurrent->SetMemory(HCCorrectionData::eMultishotBuffer, nullptr);
            }
        };
    }

    HCCorrectionData* Shot(const Series& series, std::uint32_t k, const Scene& scene, std::uint64_t memory = 0)
    {
        std::vector<unsigned short> samples(std::size_t(series.w) * series.h);
        for (std::uint32_t r = 0; r < series.h; ++r)
            for (std::uint32_t c = 0; c < series.w; ++c)
                samples[std::size_t(r) * series.w + c] = scene(k, r, c);
        const std::uint64_t bytes = samples.size() * 2;
        HCCorrectionData* const data = Data(samples.data(), bytes, memory != 0 ? memory : bytes,
                                            [&](HCImageInfo_v1& info) {
                                                info.ImageDim = {{series.w, series.h}, 14};
                                                info.ImageType = series.type;
                                                info.PixelOrder = series.type;
                                            });
        HCRawImage_v1 raw = data->GetImage()->GetRawImage();
        raw.MetaData.NumShots = series.shots;
        raw.MetaData.MultiShotIndex = k;
        for (std::uint32_t i = 0; i < series.shots && i < eHCMaxNumShots; ++i)
            raw.MetaData.ShotPosition[i] = PositionOf(i, series.shots);
        data->GetImage()->SetRawImage(raw);
        data->mIsMultishot = true;
        return data;
    }
    // An empty mesh buffer, as the capture prepares it for a series.
    void GiveEmptyMeshBuffer(HCCorrectionData* data)
    {
        HCMemoryIF* const memory = Mgr().Get(0, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        memory->Unlock();
        data->SetMemory(HCCorrectionData::eMeshBuffer, memory);
        memory->Release();
    }
    // Runs one shot; the series' buffers move on from the previous shot.
    void RunShot(HCCorrectionData* data, HCCorrectionData* previous)
    {
        if (previous == nullptr) {
            GiveEmptyMeshBuffer(data);
        } else {
            for (auto slot : {HCCorrectionData::eMeshBuffer, HCCorrectionData::eMultishotBuffer}) {
                data->SetMemory(slot, previous->GetMemory(slot));
                previous->SetMemory(slot, nullptr);
            }
        }
        mCurrent = data;
        Run(data);
        mCurrent = nullptr;
    }
    // Runs a whole series and answers its last shot's data; every shot but
    // the last leaves the same destination waiting for the next one.
    HCCorrectionData* RunSeries(const Series& series, const Scene& scene)
    {
        HCCorrectionData* previous = nullptr;
        HCMemoryIF* travelling = nullptr;
        for (std::uint32_t k = 0; k < series.shots; ++k) {
            HCCorrectionData* const data = Shot(series, k, scene);
            RunShot(data, previous);
            data->Wait4MultishotDone();
            EXPECT_EQ(data->GetMemory(HCCorrectionData::eDestination), nullptr);
            HCMemoryIF* const waiting = data->GetMemory(HCCorrectionData::eMultishotBuffer);
            if (k + 1 < series.shots) {
                EXPECT_NE(waiting, nullptr) << "shot " << k;
                if (travelling != nullptr) {
                    EXPECT_EQ(waiting, travelling) << "shot " << k;
                }
                travelling = waiting;
            } else {
                EXPECT_EQ(&data->GetImage()->GetMemory(), travelling);
            }
            previous = data;
        }
        return previous;
    }

    // Before the last shot the destination waits for the next one: refused,
    // it waits as prepared, not valid and not written.
    static void ExpectWaitingUntouched(HCCorrectionData* data, const char* name)
    {
        HCMemoryIF* const waiting = data->GetMemory(HCCorrectionData::eMultishotBuffer);
        ASSERT_NE(waiting, nullptr) << name;
        EXPECT_FALSE(waiting->IsValid()) << name;
        const auto* const bytes = static_cast<const std::uint8_t*>(waiting->GetBuffer());
        for (std::uint64_t i = 0; i < waiting->GetSize(); ++i)
            ASSERT_EQ(bytes[i], TestCorrectionQueue::kDestinationFill) << name;
    }

    HCCorrectionData* mCurrent = nullptr;
    // A shot count the record takes between preparation and work.
    std::uint32_t mShotsAfterPrepare = 0;
};

// 4, 16 and 36 shots of a uniform colour give planar RGB of once, twice and
// three times the shot's sides holding that colour (a wrong red offset swaps
// red and blue).
TEST_F(Mesh, SeriesGivePlanarRGBOfTheirSizeAndColour)
{
    const unsigned short levels[3] = {9000, 5000, 2000};
    const Series cases[] = {{4, 20, 16, kRGGB}, {16, 20, 16, kGRBG}, {36, 20, 16, kBGGR}};
    for (const Series& series : cases) {
        const std::string name = std::to_string(series.shots) + " shots";
        const Scene uniform = [&](std::uint32_t, std::uint32_t r, std::uint32_t c) {
            const char letter = BayerColourAt(series.type, r, c);
            return levels[letter == 'R' ? 0 : letter == 'G' ? 1 : 2];
        };
        HCCorrectionData* const last = RunSeries(series, uniform);
        const std::uint32_t f = HCMesh::SideFactor(series.shots);
        const std::uint32_t W = f * series.w, H = f * series.h;
        ASSERT_TRUE(Valid(last)) << name;
        EXPECT_EQ(Info(last).ImageDim.Dim.width, W) << name;
        EXPECT_EQ(Info(last).ImageDim.Dim.height, H) << name;
        EXPECT_EQ(Info(last).ImageType, HCMesh::kImageTypeRGB) << name;
        EXPECT_EQ(Info(last).PixelOrder, HCMesh::kPixelOrderPlanar) << name;
        const std::vector<unsigned short> planes = Samples<unsigned short>(last);
        ASSERT_EQ(planes.size(), std::size_t(3) * W * H) << name;
        EXPECT_EQ(last->GetMemory(HCCorrectionData::eMeshBuffer)->GetSize(), std::uint64_t(2) * W * H) << name;
        const std::uint32_t frame = 2 * f + 2;
        for (std::size_t p = 0; p < 3; ++p)
            for (std::uint32_t y = frame; y < H - frame; ++y)
                for (std::uint32_t x = frame; x < W - frame; ++x)
                    ASSERT_NEAR(planes[p * W * H + std::size_t(y) * W + x], levels[p], levels[p] * 0.03)
                        << name << " plane " << p << " at " << y << "," << x;
    }
}

// A textured 16-shot series gives exactly what the assembly facade makes of
// the same shots at their scan positions.
TEST_F(Mesh, SeriesAssembleAsTheFacadeDoes)
{
    const Series series{16, 24, 18, kGRBG};
    const Scene textured = [](std::uint32_t k, std::uint32_t r, std::uint32_t c) {
        return static_cast<unsigned short>(1500 + (r * 37 + c * 53 + k * 101) % 3000);
    };
    const std::vector<unsigned short> result = Samples<unsigned short>(RunSeries(series, textured));

    const int W = 2 * int(series.w), H = 2 * int(series.h);
    const std::size_t N = std::size_t(W) * H;
    std::vector<unsigned short> expected(3 * N, 0), secondGreen(N, 0);
    CCSC_Assemble facade(nullptr);
    for (std::uint32_t k = 0; k < series.shots; ++k) {
        std::vector<unsigned short> shot(std::size_t(series.w) * series.h);
        for (std::uint32_t i = 0; i < shot.size(); ++i)
            shot[i] = textured(k, i / series.w, i % series.w);
        facade.SetAssembleMatrizen(W, H, expected.data(), expected.data() + N, secondGreen.data(),
                                   expected.data() + 2 * N);
        if (k == 0)
            facade.InitAssemble(1);
        const HCShotPosition at = PositionOf(k, series.shots);
        RGBScanPosition position(int(at.x), int(at.y), 4, 4);
        ASSERT_EQ(facade.AssembleStep2i(&position, int(series.w), int(series.h), shot.data()), 0);
    }
    ASSERT_EQ(facade.ScanBalance(), 0);
    CBereich whole;
    whole.Init(0, 0, W - 1, H - 1);
    ASSERT_EQ(facade.ScanOutputWithFilter(&whole), 0);
    EXPECT_EQ(result, expected);
}

// The destination holds three planes of 16-bit samples of the assembled
// size, also past 32 bits; a shot count the assembly does not know, sides
// past its range or a size past 64 bits have none.
TEST_F(Mesh, TargetSizeIn64Bits)
{
    const struct {
        std::uint32_t shots, w, h, bits;
        std::uint64_t size;
    } cases[] = {
        {4, 20, 16, 14, 3ull * 2 * 20 * 16},
        {16, 20, 16, 14, 3ull * 2 * 40 * 32},
        {36, 20, 16, 8, 3ull * 2 * 60 * 48},
        {36, 10320, 7752, 16, 3ull * 2 * 30960 * 23256},
        {2, 20, 16, 14, 0},
        {9, 20, 16, 14, 0},
        {4, 0x80000000u, 16, 14, 0},
        {36, 0x2AAAAAAAu, 0x2AAAAAAAu, 14, 0},
    };
    for (const auto& c : cases) {
        HCCorrectionData* const data = Shot({c.shots, 2, 2, kRGGB}, 0, [](auto, auto, auto) { return 0; });
        HCRawImage_v1 raw = data->GetImage()->GetRawImage();
        raw.Info.ImageDim = {{c.w, c.h}, c.bits};
        data->GetImage()->SetRawImage(raw);
        EXPECT_EQ(mWorker->GetTargetSize(data), c.size) << c.shots << " shots of " << c.w << "x" << c.h;
    }
}

// Records that do not fit the series and buffers too small for the shot are
// refused before a sample is written: destination as prepared, record and
// mesh buffer unchanged.
TEST_F(Mesh, RefusedShotsWriteNothing)
{
    const Scene flat = [](std::uint32_t, std::uint32_t, std::uint32_t) { return 1000; };
    const struct {
        const char* name;
        std::uint32_t shots, index;
        std::uint64_t memory;
    } cases[] = {
        {"2 shots", 2, 0, 0},
        {"9 shots", 9, 0, 0},
        {"index not below the count", 4, 4, 0},
        {"record larger than its memory", 4, 0, 20 * 15 * 2},
    };
    for (const auto& c : cases) {
        // Prepared as a 4-shot series, so that the step has a destination.
        HCCorrectionData* const data = Shot({4, 20, 16, kRGGB}, c.index, flat, c.memory);
        mShotsAfterPrepare = c.shots;
        RunShot(data, nullptr);
        mShotsAfterPrepare = 0;
        ExpectWaitingUntouched(data, c.name);
        EXPECT_EQ(Info(data).ImageType, kRGGB) << c.name;
        EXPECT_EQ(Info(data).ImageDim.Dim.width, 20u) << c.name;
        EXPECT_EQ(data->GetMemory(HCCorrectionData::eMeshBuffer)->GetSize(), 0u) << c.name;
    }

    // A mesh buffer from a smaller series is not read past its end, even
    // with a destination large enough for the shot.
    const Series small{16, 10, 8, kRGGB};
    HCCorrectionData* const first = Shot(small, 0, flat);
    RunShot(first, nullptr);
    ASSERT_EQ(first->GetMemory(HCCorrectionData::eMeshBuffer)->GetSize(), 2u * 20 * 16);
    first->SetMemory(HCCorrectionData::eMultishotBuffer, nullptr);
    HCCorrectionData* const larger = Shot({16, 20, 16, kRGGB}, 1, flat);
    RunShot(larger, first);
    ExpectWaitingUntouched(larger, "mesh buffer of a smaller series");
    EXPECT_EQ(Info(larger).ImageType, kRGGB);
    EXPECT_EQ(Info(larger).ImageDim.Dim.width, 20u);

    // A mesh buffer that already has a size at the first shot, and none at
    // all, are broken preconditions.
    HCCorrectionData* const used = Shot({4, 20, 16, kRGGB}, 0, flat);
    used->SetMemory(HCCorrectionData::eMeshBuffer, larger->GetMemory(HCCorrectionData::eMeshBuffer));
    Run(used);
    ExpectWaitingUntouched(used, "mesh buffer with a size at the first shot");
    EXPECT_EQ(Info(used).ImageType, kRGGB);
    HCCorrectionData* const none = Shot({4, 20, 16, kRGGB}, 0, flat);
    Run(none);
    ExpectWaitingUntouched(none, "no mesh buffer");
    EXPECT_EQ(Info(none).ImageType, kRGGB);
}

// A stop answered at the first report leaves buffers and record untouched.
TEST_F(Mesh, StopAtTheFirstReportChangesNothing)
{
    mCallback->SetAnswer([](const CorrectionReport& report) { return report.progress == 0; });
    HCCorrectionData* const data =
        Shot({4, 20, 16, kRGGB}, 0, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 1000; });
    RunShot(data, nullptr);
    ExpectWaitingUntouched(data, "stopped");
    EXPECT_EQ(Info(data).ImageType, kRGGB);
    EXPECT_EQ(data->GetMemory(HCCorrectionData::eMeshBuffer)->GetSize(), 0u);
}

} // namespace
