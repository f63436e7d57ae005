// A flush killed at any of its writes leaves a file that opens with either
// its old or its new content; a metadata-only flush writes only kilobytes.
#include "CTIFFImage.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"
#include "TiffWriteHook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned int kStrips = 32;
constexpr unsigned int kRowsPerStrip = 128;
constexpr unsigned int kWidth = 4096;
constexpr unsigned int kStripBytes = kWidth * kRowsPerStrip * 2; // 1 MiB of 16-bit grey

char OldFill(unsigned int strip) { return static_cast<char>(1 + strip); }
char NewFill(unsigned int strip) { return static_cast<char>(0x80 + strip); }

// A 4096 x 4096 16-bit grey image in 32 strips of 1 MiB: 32 MB.
void MakeImage(const QString& path)
{
    CTIFFImage image;
    ASSERT_EQ(image.New(path), 0u);
    const unsigned int height = kStrips * kRowsPerStrip;
    const unsigned short bits = 16;
    const unsigned short one = 1;
    const unsigned int rows = kRowsPerStrip;
    const std::vector<unsigned int> offsets(kStrips, 0);
    const std::vector<unsigned int> sizes(kStrips, kStripBytes);
    image.SetTag(0u, 256, TiffType::kLong, &kWidth, 1);
    image.SetTag(0u, 257, TiffType::kLong, &height, 1);
    image.SetTag(0u, 258, TiffType::kShort, &bits, 1);
    image.SetTag(0u, 259, TiffType::kShort, &one, 1);
    image.SetTag(0u, 262, TiffType::kShort, &one, 1);
    image.SetTag(0u, 273, TiffType::kLong, offsets.data(), kStrips);
    image.SetTag(0u, 277, TiffType::kShort, &one, 1);
    image.SetTag(0u, 278, TiffType::kLong, &rows, 1);
    image.SetTag(0u, 279, TiffType::kLong, sizes.data(), kStrips);
    image.SetTag(0u, 305, TiffType::kAscii, "old version", 12);
    for (unsigned int i = 0; i < kStrips; ++i)
        image.SetFarData(0, 273, QByteArray(kStripBytes, OldFill(i)).constData(), kStripBytes, i > 0);
    ASSERT_EQ(image.Save(QString()), 0u);
}

// Replaces every strip and the Software text, and flushes.
unsigned int RewriteImage(const QString& path)
{
    CTIFFImage image;
    if (image.Open(path) != 0)
        return 1;
    for (unsigned int i = 0; i < kStrips; ++i)
        image.SetFarData(0, 273, QByteArray(kStripBytes, NewFill(i)).constData(), kStripBytes, i > 0);
    image.SetTag(0u, 305, TiffType::kAscii, "new version", 12);
    return image.Flush();
}

enum class Content { Old, New, Broken };

Content ReadBack(const QString& path)
{
    CTIFFImage image;
    if (image.Open(path) != 0 || image.GetFarDataStrip(0) != 0)
        return Content::Broken;
    CTag* strips = nullptr;
    unsigned short type = 0;
    unsigned int count = 0;
    void* software = nullptr;
    if (image.GetTagInfoOnly(0u, 273, &strips) != 0 || strips->m_listFarData.size() != int(kStrips)
        || image.GetTag(0u, 305, type, &software, count) != 0)
        return Content::Broken;
    const QByteArray text(static_cast<const char*>(software));
    const bool isNew = text == "new version";
    if (!isNew && text != "old version")
        return Content::Broken;
    for (unsigned int i = 0; i < kStrips; ++i)
        if (strips->m_listFarData.at(int(i)) != QByteArray(kStripBytes, isNew ? NewFill(i) : OldFill(i)))
            return Content::Broken;
    return isNew ? Content::New : Content::Old;
}

// These tests start no threads, and under ThreadSanitizer their 32 MB of
// copies and forks take minutes: the AddressSanitizer tree runs them.
#if defined(__SANITIZE_THREAD__)
constexpr bool kSkipHere = true;
#else
constexpr bool kSkipHere = false;
#endif

int g_writes = 0;
int g_killAt = 0;

void CountWrite() { ++g_writes; }

void KillAtChosenWrite()
{
    if (++g_writes == g_killAt)
        std::raise(SIGKILL);
}

long long BytesWrittenByProcess()
{
    const QByteArray io = TiffTest::ReadFile(QStringLiteral("/proc/self/io"));
    for (const QByteArray& line : io.split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

TEST(CrashSafety, AFlushKilledAtAnyWriteLeavesTheOldOrTheNewFile)
{
    if (kSkipHere)
        GTEST_SKIP() << "no threads here; the AddressSanitizer tree runs this test";
    QTemporaryDir dir;
    const QString original = dir.filePath("original.tif");
    MakeImage(original);
    ASSERT_EQ(ReadBack(original), Content::Old);

    // How many writes a whole flush makes.
    const QString counted = dir.filePath("counted.tif");
    ASSERT_TRUE(QFile::copy(original, counted));
    g_writes = 0;
    TiffWriteHook::Set(CountWrite);
    ASSERT_EQ(RewriteImage(counted), 0u);
    TiffWriteHook::Set(nullptr);
    const int total = g_writes;
    ASSERT_GT(total, 30);
    ASSERT_EQ(ReadBack(counted), Content::New);

    const bool haveTiffinfo = !QStandardPaths::findExecutable(QStringLiteral("tiffinfo")).isEmpty();
    // Twenty cuts spread from the first write to the header, the last one;
    // a twenty-first kills the process once the flush has returned.
    constexpr int kCuts = 20;
    for (int k = 0; k <= kCuts; ++k) {
        const int killAt = k < kCuts ? 1 + k * (total - 1) / (kCuts - 1) : total + 1;
        SCOPED_TRACE(killAt);
        const QString path = dir.filePath("victim.tif");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(original, path));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_writes = 0;
            g_killAt = killAt;
            TiffWriteHook::Set(KillAtChosenWrite);
            RewriteImage(path);
            std::raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const Content content = ReadBack(path);
        EXPECT_NE(content, Content::Broken);
        // Only the very last write, the header, turns the old file into the new.
        EXPECT_EQ(content, killAt <= total ? Content::Old : Content::New);
        if (haveTiffinfo) {
            const QString command = QStringLiteral("tiffinfo '%1' >/dev/null 2>&1").arg(path);
            EXPECT_EQ(std::system(command.toLocal8Bit().constData()), 0);
        }
    }
}

TEST(CrashSafety, AMetadataFlushWritesOnlyKilobytes)
{
    if (kSkipHere)
        GTEST_SKIP() << "no threads here; the AddressSanitizer tree runs this test";
    QTemporaryDir dir;
    const QString path = dir.filePath("image.tif");
    MakeImage(path);
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    image.SetTag(0u, 305, TiffType::kAscii, "new version", 12);
    const long long before = BytesWrittenByProcess();
    ASSERT_GE(before, 0);
    ASSERT_EQ(image.Flush(), 0u);
    const long long flushed = BytesWrittenByProcess() - before;
    EXPECT_LT(flushed, 16 * 1024);
    image.SetTag(0u, 305, TiffType::kAscii, "old version", 12);
    ASSERT_EQ(image.Save(QString()), 0u);
    EXPECT_GE(BytesWrittenByProcess() - before - flushed, qint64(kStrips) * kStripBytes);
}
