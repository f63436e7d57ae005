#include "TKFile.h"
#include "TKFileSystem.h"
#include "TKRingBuffer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(TKRingBuffer, FullRingTimesOutAndWrapsOnceThereIsRoom)
{
    TKRingBuffer ring(8);
    EXPECT_EQ(ring.PutBytes("abcdef", 6, 0), 6);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ring.PutBytes("xyz", 3, 100), 0);
    EXPECT_GE(msSince(start), 90.0);
    char out[16] = {};
    EXPECT_EQ(ring.GetBytes(out, 2, 0, nullptr), 2);
    EXPECT_EQ(ring.PutBytes("xyz", 3, 0), 3);
    EXPECT_EQ(ring.BytesAvailable(), 7);
    EXPECT_EQ(ring.GetBytes(out, 16, 0, nullptr), 7);
    EXPECT_EQ(std::string(out, 7), "cdefxyz");
    EXPECT_EQ(ring.PutBytes("123456789", 9, 10), 0); // never fits
    EXPECT_EQ(ring.PutBytes("x", -1, 0), 0);
}

TEST(TKRingBuffer, ReadStopsAfterTheFirstDelimiter)
{
    TKRingBuffer ring(16);
    ring.PutBytes("OK\rREST", 7, 0);
    char out[16] = {};
    EXPECT_EQ(ring.GetBytes(out, 10, 1000, "\r\n"), 3);
    EXPECT_EQ(std::string(out, 3), "OK\r");
    EXPECT_EQ(ring.BytesAvailable(), 4);
    // A zero byte always ends a read.
    ring.ClearBuffer();
    ring.PutBytes("ab\0cd", 5, 0);
    EXPECT_EQ(ring.GetBytes(out, 10, 0, "\n"), 3);
    // Without a delimiter in time, what is there.
    EXPECT_EQ(ring.GetBytes(out, 10, 30, "\n"), 2);
    EXPECT_EQ(ring.GetBytes(out, 0, 1000, nullptr), 0);
}

TEST(TKRingBuffer, ShortReadWaitsItsTimeOutThenTakesWhatIsThere)
{
    TKRingBuffer ring(8);
    ring.PutBytes("ab", 2, 0);
    char out[8] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ring.GetBytes(out, 4, 50, nullptr), 2);
    EXPECT_GE(msSince(start), 45.0);
    EXPECT_EQ(ring.GetBytes(out, 4, 20, nullptr), 0);
    ring.DeleteBuffer();
    EXPECT_EQ(ring.GetBufferSize(), 0);
    EXPECT_EQ(ring.PutBytes("a", 1, 0), 0);
}

TEST(TKRingBuffer, WriterAndReaderThreadsPassEveryByteInOrder)
{
    TKRingBuffer ring(7);
    constexpr int kBytes = 20000;
    std::thread writer([&] {
        for (int i = 0; i < kBytes;) {
            const char chunk[3] = {char(i % 251), char((i + 1) % 251), char((i + 2) % 251)};
            const int n = std::min(3, kBytes - i);
            if (ring.PutBytes(chunk, n, 1000) == n)
                i += n;
        }
    });
    int received = 0;
    bool inOrder = true;
    while (received < kBytes) {
        char in[5];
        const long got = ring.GetBytes(in, 5, 1000, nullptr);
        for (long k = 0; k < got; ++k)
            inOrder = inOrder && in[k] == char((received + k) % 251);
        received += int(got);
    }
    writer.join();
    EXPECT_TRUE(inOrder);
}

TEST(TKFile, ReadBufferGrowsAndIsKept)
{
    TempFolder tmp;
    std::string contents(6000, 'x');
    contents[5999] = 'e';
    writeFile(tmp / "f", contents);
    int fork = -1;
    ASSERT_EQ(TKFSOpen(pathOf(tmp / "f"), 'r', fork), 0);
    TKFile file(fork);
    long long n = 100;
    file.Get(n, 0);
    EXPECT_EQ(file.GetBufferSize(), 4096);
    n = 5000;
    const char* data = static_cast<const char*>(file.Get(n, 1000));
    EXPECT_EQ(file.GetBufferSize(), 5000);
    EXPECT_EQ(data[4999], 'e');
    n = 200;
    file.Get(n, 0);
    EXPECT_EQ(file.GetBufferSize(), 5000);
}
