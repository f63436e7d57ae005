#include "HCPsd.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string tempPath(const char* name)
{
    return ::testing::TempDir() + std::to_string(::getpid()) + "-" + name;
}

std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

unsigned big16(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return unsigned(bytes[at] << 8) | bytes[at + 1];
}

// Runs a program found on PATH with fixed arguments (no shell); answers its
// standard output; false when it could not run or failed.
bool runTool(const std::vector<std::string>& arguments, std::string& output)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    output.clear();
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, std::size_t(got));
    ::close(pipeEnds[0]);
    if (started != 0)
        return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool toolsPresent()
{
    std::string ignored;
    return runTool({"identify", "-version"}, ignored) && runTool({"convert", "-version"}, ignored);
}

TEST(Psd, HeaderAndSamplesAsWritten)
{
    struct Row {
        int channels;
        int bits;
        unsigned mode;
        unsigned depth;
    };
    const Row rows[] = {{1, 8, 1, 8}, {2, 12, 0, 16}, {3, 16, 3, 16}, {4, 8, 4, 8}};
    for (const Row& row : rows) {
        std::vector<std::uint16_t> samples(std::size_t(row.channels) * 2, 0);
        samples[1] = std::uint16_t((1u << row.bits) - 1);
        const std::string path = tempPath("header.psd");
        ASSERT_EQ(writeAsPSD(path.c_str(), samples.data(), 2, 1, row.channels, row.bits), 0);
        const std::vector<unsigned char> bytes = fileBytes(path);
        const std::size_t sampleBytes = row.bits > 8 ? 2 : 1;
        ASSERT_EQ(bytes.size(), 40 + std::size_t(row.channels) * 2 * sampleBytes) << row.channels;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "8BPS");
        EXPECT_EQ(big16(bytes, 4), 1u);
        EXPECT_EQ(big16(bytes, 12), unsigned(row.channels));
        EXPECT_EQ(big16(bytes, 16), 1u) << "height";
        EXPECT_EQ(big16(bytes, 20), 2u) << "width";
        EXPECT_EQ(big16(bytes, 22), row.depth);
        EXPECT_EQ(big16(bytes, 24), row.mode);
        for (std::size_t at = 26; at < 40; ++at)
            EXPECT_EQ(bytes[at], 0) << at;
        if (row.bits == 12) {
            EXPECT_EQ(big16(bytes, 40), 0u);
            EXPECT_EQ(big16(bytes, 42), 65520u) << "shifted to the top";
        }
        if (row.bits == 16) {
            EXPECT_EQ(big16(bytes, 42), 65535u) << "stored as it is";
        }
        std::remove(path.c_str());
    }
}

TEST(Psd, ReadsBackResamplesAndRefusesOtherShapes)
{
    const std::string path = tempPath("read.psd");
    std::uint16_t twoByTwo[4] = {0, 4095, 100, 7};
    ASSERT_EQ(writeAsPSD(path.c_str(), twoByTwo, 2, 2, 1, 12), 0);
    std::uint16_t big[16] = {};
    void* planes[1] = {big};
    ASSERT_TRUE(readPlanesAsPSD(path.c_str(), planes, 4, 4, 1, 12));
    const std::uint16_t expected[16] = {0, 0, 4095, 4095, 0, 0, 4095, 4095, 100, 100, 7, 7, 100, 100, 7, 7};
    EXPECT_EQ(std::vector<std::uint16_t>(big, big + 16), std::vector<std::uint16_t>(expected, expected + 16));

    std::uint8_t grid[16];
    for (int i = 0; i < 16; ++i)
        grid[i] = std::uint8_t(i);
    ASSERT_EQ(writeAsPSD(path.c_str(), grid, 4, 4, 1, 8), 0);
    std::uint8_t small[4] = {};
    planes[0] = small;
    ASSERT_TRUE(readPlanesAsPSD(path.c_str(), planes, 2, 2, 1, 8));
    EXPECT_EQ(std::vector<int>(small, small + 4), (std::vector<int>{0, 2, 8, 10}));

    // Another depth or channel count than asked, and short files, are refused
    // with the planes untouched.
    small[0] = 99;
    EXPECT_FALSE(readPlanesAsPSD(path.c_str(), planes, 2, 2, 1, 12));
    std::uint8_t p1[4], p2[4], p3[4];
    EXPECT_FALSE(readPlanesAsPSD(path.c_str(), p1, p2, p3, 2, 2, 8));
    std::vector<unsigned char> bytes = fileBytes(path);
    EXPECT_FALSE(readPlanesAsPSDFromMemory(bytes.data(), bytes.size() - 1, planes, 2, 2, 1, 8));
    EXPECT_FALSE(readPlanesAsPSDFromMemory(bytes.data(), 39, planes, 2, 2, 1, 8));
    // A side above the reader's limit is refused before anything is read.
    bytes[18] = 0x7f;
    EXPECT_FALSE(readPlanesAsPSDFromMemory(bytes.data(), bytes.size(), planes, 2, 2, 1, 8));
    EXPECT_EQ(small[0], 99);
    EXPECT_FALSE(readPlanesAsPSD(tempPath("missing.psd").c_str(), planes, 2, 2, 1, 8));
    std::remove(path.c_str());
}

TEST(Psd, WritersReportFailuresAndRefuseWhatTheFileCannotHold)
{
    std::uint8_t samples[16] = {};
    EXPECT_NE(writeAsPSD("/nonexistent-folder/x.psd", samples, 2, 2, 1, 8), 0);
    const std::string path = tempPath("refused.psd");
    EXPECT_NE(writeBayerAsPSD(path.c_str(), samples, 4, 4, 8, 4), 0) << "Bayer type";
    EXPECT_NE(writeBayerAsPSD(path.c_str(), samples, 4, 4, 8, -1), 0) << "Bayer type";
    std::vector<std::uint8_t> many(256);
    EXPECT_NE(writeAsPSD(path.c_str(), many.data(), 1, 1, 256, 8), 0) << "channels";
    EXPECT_NE(writeAsPSD(path.c_str(), samples, 2, 2, 1, 17), 0) << "bits";
    EXPECT_NE(writeAsPSD(path.c_str(), samples, -2, 2, 1, 8), 0) << "width";
    std::remove(path.c_str());
}

TEST(Psd, BayerCellsBecomeHalfSizeRgb)
{
    struct Row {
        unsigned code;
        int type;
    };
    for (const Row& row :
         {Row{0x52474742u, 0}, Row{0x47524247u, 1}, Row{0x47425247u, 2}, Row{0x42474752u, 3}, Row{0x52474220u, 0}})
        EXPECT_EQ(redOffsetFromBayerType(row.code), row.type) << std::hex << row.code;

    // A 7 x 5 GBRG mosaic: 3 x 2 pixels; the last column and row are dropped.
    std::uint16_t mosaic[35];
    for (int i = 0; i < 35; ++i)
        mosaic[i] = std::uint16_t(100 * i + 1);
    const std::string path = tempPath("bayer.psd");
    ASSERT_EQ(writeBayerAsPSD(path.c_str(), mosaic, 7, 5, 16, redOffsetFromBayerType(0x47425247u)), 0);
    std::uint16_t red[6], green[6], blue[6];
    ASSERT_TRUE(readPlanesAsPSD(path.c_str(), red, green, blue, 3, 2, 16));
    // Pixel (1, 1): cell rows 2 and 3, columns 2 and 3: UL 1601, UR 1701,
    // LL 2301, LR 2401; red lower left, blue upper right, green the mean of
    // the other diagonal.
    EXPECT_EQ(red[4], 2301);
    EXPECT_EQ(green[4], (1601 + 2401) / 2);
    EXPECT_EQ(blue[4], 1701);

    // Type 0, 8 bits: the green sum does not overflow a byte.
    std::uint8_t cell[4] = {10, 200, 251, 40};
    ASSERT_EQ(writeBayerAsPSD(path.c_str(), cell, 2, 2, 8, 0), 0);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(readPlanesAsPSD(path.c_str(), &r, &g, &b, 1, 1, 8));
    EXPECT_EQ(int(r), 10);
    EXPECT_EQ(int(g), 225);
    EXPECT_EQ(int(b), 40);
    std::remove(path.c_str());
}

// An independent reader sees the same image: size, depth, colour space and
// every sample.
TEST(Psd, AnIndependentReaderAgrees)
{
    if (!toolsPresent())
        GTEST_SKIP() << "ImageMagick's identify and convert are missing (scripts/packages.txt installs them)";
    constexpr int kWidth = 97, kHeight = 61;
    std::vector<std::uint16_t> interleaved(std::size_t(kWidth) * kHeight * 3);
    std::mt19937 random(97061);
    for (std::uint16_t& sample : interleaved)
        sample = std::uint16_t(random() % 4096);
    const std::string path = tempPath("rgb12.psd");
    ASSERT_EQ(writeInterleavedAsPSD(path.c_str(), interleaved.data(), kWidth, kHeight, 3, 12), 0);

    std::string output;
    ASSERT_TRUE(runTool({"identify", "-format", "%w %h %z", path}, output));
    EXPECT_EQ(output, "97 61 16");
    // The raw writer's byte order follows the machine unless it is named.
    ASSERT_TRUE(runTool({"convert", path, "-depth", "16", "-endian", "MSB", "rgb:-"}, output));
    ASSERT_EQ(output.size(), interleaved.size() * 2);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
        const unsigned value = (unsigned(std::uint8_t(output[2 * i])) << 8) | std::uint8_t(output[2 * i + 1]);
        mismatches += value != unsigned(interleaved[i]) * 16u;
    }
    EXPECT_EQ(mismatches, 0u);

    std::uint8_t gray[6] = {0, 50, 100, 150, 200, 250};
    const std::string grayPath = tempPath("gray.psd");
    ASSERT_EQ(writeAsPSD(grayPath.c_str(), gray, 3, 2, 1, 8), 0);
    ASSERT_TRUE(runTool({"identify", "-format", "%[colorspace] %w %h %z", grayPath}, output));
    EXPECT_EQ(output, "Gray 3 2 8");
    std::remove(path.c_str());
    std::remove(grayPath.c_str());
}

} // namespace
