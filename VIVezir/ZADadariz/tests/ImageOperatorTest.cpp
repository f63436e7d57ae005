#include "CImageOperator.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// A small little-endian file: width and a Software text.
QString SmallFile(const QTemporaryDir& dir, const QString& name)
{
    TiffTest::Bytes b(false);
    b.Header(8);
    b.Directory(8, {{256, 3, 1, 16}, {305, 2, 5, 100}}, 0);
    b.At(100);
    b.Raw({'T', 'o', 'o', 'l', 0});
    return TiffTest::WriteFile(dir, name, b.Data());
}

// Lets a fixed number of threads pass only together.
class Gate
{
public:
    explicit Gate(int parties) : m_parties(parties) {}
    void Pass()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        const int round = m_round;
        if (++m_arrived == m_parties) {
            m_arrived = 0;
            ++m_round;
            m_all.notify_all();
            return;
        }
        m_all.wait(hold, [&] { return m_round != round; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_all;
    const int m_parties;
    int m_arrived = 0;
    int m_round = 0;
};

} // namespace

TEST(ImageTable, OneInstancePerProcessCountsEveryCall)
{
    CImageOperator* first = CSingleton<CImageOperator>::GetInstance();
    const unsigned long before = CSingleton<CImageOperator>::GetInstanceCount();
    CImageOperator* second = CSingleton<CImageOperator>::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CSingleton<CImageOperator>::GetInstanceCount(), before + 1);
}

TEST(ImageTable, HandlesNameOpenImagesAndUnknownHandlesAreRefused)
{
    QTemporaryDir dir;
    const QString path = SmallFile(dir, "a.tif");
    CImageOperator table;

    unsigned long missing = 77;
    EXPECT_EQ(table.Open(dir.filePath("absent.tif"), missing), ImageCode::kOpenFailed);
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(table.GetImage(0), nullptr);

    unsigned long a = 0;
    unsigned long b = 0;
    ASSERT_EQ(table.Open(path, a), 0u);
    ASSERT_EQ(table.Open(path, b), 0u);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    const auto ha = static_cast<unsigned int>(a);
    const auto hb = static_cast<unsigned int>(b);
    ASSERT_NE(table.GetImage(ha), nullptr);
    EXPECT_NE(table.GetImage(ha), table.GetImage(hb));
    EXPECT_EQ(table.GetImage(ha)->GetID(), a);
    EXPECT_TRUE(table.IsOpen(ha));
    unsigned int made = 0;
    ASSERT_EQ(table.New(made, dir.filePath("new.tif"), CTIFFImageExpansion::PLAIN_TIFF), 0u);
    EXPECT_TRUE(table.IsOpen(made));

    const unsigned int unknown = hb + made + 1000;
    for (const unsigned int handle : {0u, unknown}) {
        EXPECT_EQ(table.Flush(handle), ImageCode::kUnknownHandle) << handle;
        EXPECT_EQ(table.Save(handle, dir.filePath("x.tif")), ImageCode::kUnknownHandle) << handle;
        EXPECT_FALSE(table.IsOpen(handle));
        EXPECT_EQ(table.GetBitDepth(handle), -1);
        table.SetBitDepth(handle, 8);
    }
    table.Close(unknown);
    EXPECT_TRUE(table.IsOpen(ha)); // closing an unknown handle touched nothing
    table.SetBitDepth(ha, 16);
    EXPECT_EQ(table.GetBitDepth(ha), 16);
    table.SetBitDepth(ha, 12);
    EXPECT_EQ(table.GetBitDepth(ha), 12);
    EXPECT_EQ(table.GetBitDepth(hb), 16);

    EXPECT_EQ(table.Flush(ha), 0u);
    const QString copy = dir.filePath("copy.tif");
    EXPECT_EQ(table.Save(ha, copy), 0u);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(table.IsOpen(ha));

    table.Close(ha);
    EXPECT_EQ(table.GetImage(ha), nullptr);
    EXPECT_NE(table.GetImage(hb), nullptr);
    table.Close(0);
    EXPECT_EQ(table.GetImage(hb), nullptr);
    EXPECT_EQ(table.GetImage(made), nullptr);
    table.Close(0);
}

// Eight threads open, change, flush, save and close files of their own while
// looking up each other's handles; gates, not sleeps, order the phases.
TEST(ImageTable, EightThreadsShareTheTable)
{
    constexpr int kThreads = 8;
    constexpr int kFilesEach = 2;
    constexpr int kRounds = 10;
    QTemporaryDir dir;
    std::vector<QString> paths;
    for (int i = 0; i < kThreads * kFilesEach; ++i)
        paths.push_back(SmallFile(dir, QString("f%1.tif").arg(i)));
    CImageOperator& table = *CSingleton<CImageOperator>::GetInstance();
    std::vector<unsigned int> handles(kThreads * kFilesEach, 0);
    std::vector<int> failures(kThreads, 0);
    Gate gate(kThreads);

    auto work = [&](int t) {
        int& failed = failures[t];
        for (int f = 0; f < kFilesEach; ++f) {
            unsigned long handle = 0;
            failed += table.Open(paths[t * kFilesEach + f], handle) != 0;
            handles[t * kFilesEach + f] = static_cast<unsigned int>(handle);
        }
        gate.Pass();
        for (int round = 0; round < kRounds; ++round) {
            for (int f = 0; f < kFilesEach; ++f) {
                const unsigned int own = handles[t * kFilesEach + f];
                CTIFFImageExpansion* image = table.GetImage(own);
                failed += image == nullptr;
                if (image != nullptr) {
                    const QByteArray text = QByteArray::number(round);
                    failed += image->SetTag(0, 305, TiffType::kAscii, const_cast<char*>(text.constData()),
                                            static_cast<unsigned int>(text.size() + 1)) != 0;
                }
                failed += table.Flush(own) != 0;
                failed += table.Save(own, QString()) != 0;
                table.SetBitDepth(own, round);
            }
            for (const unsigned int other : handles) {
                failed += !table.IsOpen(other);
                failed += table.GetImage(other) == nullptr;
                failed += table.GetBitDepth(other) < 0;
            }
        }
        gate.Pass();
        for (int f = 0; f < kFilesEach; ++f) {
            table.Close(handles[t * kFilesEach + f]);
            for (const unsigned int other : handles)
                table.IsOpen(other);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    EXPECT_EQ(std::set<unsigned int>(handles.begin(), handles.end()).size(), handles.size());
    EXPECT_EQ(std::set<unsigned int>(handles.begin(), handles.end()).count(0u), 0u);
    for (const unsigned int handle : handles)
        EXPECT_EQ(table.GetImage(handle), nullptr);
}
