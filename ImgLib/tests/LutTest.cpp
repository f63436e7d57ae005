#include "ImgColorFunc.h"
#include "ImgLut.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Holds a LUT's table for the scope.
class LutLock {
public:
    explicit LutLock(ImgLutArray& lut) : mLut(lut) { mLut.ReadLock(); }
    ~LutLock() { mLut.ReadUnlock(); }
    LutLock(const LutLock&) = delete;
    LutLock& operator=(const LutLock&) = delete;

private:
    ImgLutArray& mLut;
};

// A function that throws from its one-value form while armed.
class Failing : public ImgColorFunc {
public:
    Failing() : ImgColorFunc(false) {}
    bool armed = true;
    void operator()(double& v, std::uint32_t channel) override
    {
        if (armed && channel == 1)
            throw std::runtime_error("no value");
        v = 1 - v;
    }
};

} // namespace

TEST(ImgLut, WithoutAFunctionTheTableIsTheIdentity)
{
    ImgLut lut(256, 8);
    EXPECT_EQ(lut.GetInDepth(), 8u);
    EXPECT_EQ(lut.GetOutDepth(), 8u);
    EXPECT_EQ(lut.GetElemSize(), 1u);
    EXPECT_EQ(lut.GetBufferSize(), 768ul);
    EXPECT_THROW(static_cast<const std::uint8_t*>(lut), XAssertion); // not locked
    LutLock lock(lut);
    const std::uint8_t* table = lut;
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ(table[c * 256 + j], j);
    EXPECT_THROW(static_cast<const std::uint16_t*>(lut), XAssertion);
}

TEST(ImgLut, GammaTwoTableAndDepths)
{
    ImgGammaFunc gamma(2.0);
    ImgLut lut(65536, 16);
    lut.SetColorFunc(&gamma);
    EXPECT_EQ(lut.GetOutDepth(), 16u);
    EXPECT_EQ(lut.GetElemSize(), 2u);
    {
        LutLock lock(lut);
        const std::uint16_t* table = lut;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(table[c * 65536 + 32768], 16384);
        EXPECT_EQ(table[65535], 65535);
        EXPECT_THROW(static_cast<const std::uint8_t*>(lut), XAssertion);
    }
    EXPECT_EQ(gamma.GetLockCount(), 0);

    // Eight bits out, then sixteen again: the buffer is dropped each time.
    lut.SetOutDepth(8);
    EXPECT_EQ(lut.GetMaxValue(), 255u);
    {
        LutLock lock(lut);
        const std::uint8_t* table = lut;
        EXPECT_EQ(table[32768], 64);
    }
    lut.SetDepth(8, 16);
    EXPECT_EQ(lut.GetDim(), 256u);
    LutLock lock(lut);
    const std::uint16_t* table = lut;
    EXPECT_EQ(table[255], 65535);
    EXPECT_EQ(table[128], std::uint16_t((128.0 / 255) * (128.0 / 255) * 65535 + 0.5));
}

TEST(ImgLut, ChangesReachTheTableOnlyThroughSetAltered)
{
    ImgGammaFunc gamma(2.0);
    ImgLut lut(256, 8, 4);
    lut.SetColorFunc(&gamma);
    {
        LutLock lock(lut);
        const std::uint8_t* table = lut;
        EXPECT_EQ(table[128], 64);
        EXPECT_EQ(table[3 * 256 + 128], 64); // the fourth table uses channel 0
    }
    gamma.SetGamma(1.0, 0);
    {
        LutLock lock(lut);
        EXPECT_EQ(static_cast<const std::uint8_t*>(lut)[128], 64); // not told yet
    }
    gamma.SetAltered();
    {
        LutLock lock(lut);
        const std::uint8_t* table = lut;
        EXPECT_EQ(table[128], 128);
        EXPECT_EQ(table[256 + 128], 64);
        EXPECT_EQ(table[3 * 256 + 128], 128);
    }
    // A purged table is made and filled again at the next lock.
    gamma.SetGamma(ImgColor(2.0));
    lut.PurgeBuffer();
    LutLock lock(lut);
    EXPECT_EQ(static_cast<const std::uint8_t*>(lut)[128], 64);

    ImgColor c(0.5, 0.5, 0.5);
    lut.ProcessColor(c);
    EXPECT_DOUBLE_EQ(c[0], 0.25);
}

TEST(ImgLut, ThrowingFunctionLeavesTheTableStaleAndTheFunctionUnlocked)
{
    Failing failing;
    ImgLut lut(16, 8);
    lut.SetColorFunc(&failing);
    EXPECT_THROW(lut.ReadLock(), std::runtime_error);
    EXPECT_EQ(failing.GetLockCount(), 0);
    EXPECT_EQ(lut.GetHolderCount(), 0u);
    failing.armed = false;
    LutLock lock(lut);
    const std::uint8_t* table = lut;
    EXPECT_EQ(table[0], 255);
    EXPECT_EQ(table[16 + 15], 0);
}

TEST(ImgLut, CopiesShareTheFunctionAndMakeTheirOwnTable)
{
    ImgGammaFunc gamma(2.0);
    ImgLut lut(256, 8);
    lut.SetColorFunc(&gamma);
    ImgLut copy(lut);
    EXPECT_EQ(copy.GetColorFunc(), &gamma);
    EXPECT_EQ(gamma.GetNumOutputs(), 2u);
    ImgLut assigned(16, 16, 1);
    assigned = lut;
    EXPECT_EQ(assigned.GetChannels(), 3u);
    LutLock lock(assigned);
    EXPECT_EQ(static_cast<const std::uint8_t*>(assigned)[128], 64);

    gamma.SetGamma(1.0, 0);
    gamma.SetAltered(); // reaches every table built on it
    LutLock copyLock(copy);
    EXPECT_EQ(static_cast<const std::uint8_t*>(copy)[128], 128);
}

TEST(ImgLut, TableThatCannotBeMadeThrowsAndLeavesNothingLocked)
{
    // 2^30 tables of 2^31 four-byte entries: no allocator gives that much.
    ImgLut lut(0x80000000u, 32, 0x40000000u);
    EXPECT_EQ(lut.GetElemSize(), 4u);
    try {
        lut.ReadLock();
        FAIL() << "no exception";
    } catch (const XMemoryErr& e) {
        EXPECT_EQ(e.GetStatus(), -108);
    }
    EXPECT_EQ(lut.GetHolderCount(), 0u);
}

TEST(ImgLut, ReadersSeeWholeTablesWhileTheFunctionChanges)
{
    constexpr int kReaders = 4;
    constexpr int kRounds = 200;
    ImgGammaFunc gamma(1.0);
    ImgLut lut(256, 8);
    lut.SetColorFunc(&gamma);
    std::atomic<int> torn{0};
    std::atomic<bool> stop{false};

    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                LutLock lock(lut);
                const std::uint8_t* table = lut;
                // One gamma for all three tables, whichever it was.
                for (int j = 0; j < 256; ++j)
                    if (table[j] != table[256 + j] || table[j] != table[512 + j])
                        ++torn;
            }
        });
    }
    std::thread writer([&] {
        for (int i = 0; !stop.load(); ++i) {
            gamma.SetGamma(ImgColor(i % 2 == 0 ? 2.0 : 1.0));
            gamma.SetAltered();
        }
    });
    for (std::thread& t : readers)
        t.join();
    stop = true;
    writer.join();
    EXPECT_EQ(torn.load(), 0);
}
