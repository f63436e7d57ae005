#include "TKMemMapFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const unsigned char* bytes(const std::string& path) { return reinterpret_cast<const unsigned char*>(path.c_str()); }

std::uint64_t sizeOf(const std::string& path) { return std::filesystem::file_size(path); }

} // namespace

TEST(TKMemMapFile, ModeTextsAreCheckedInAnyOrder)
{
    TempFolder tmp;
    const std::string path = tmp / "f";
    writeFile(path, "x");
    struct Case {
        const char* mode;
        int result;
    };
    const Case cases[] = {{"rb+", 0}, {"+rb", 0}, {"b+r", 0}, {"", 0}, {"rw", EINVAL},
                          {"r++", EINVAL}, {"rbb", EINVAL}, {"rx", EINVAL}};
    for (const Case& c : cases) {
        TKMemMapFile_t file;
        ASSERT_EQ(tk_memmapfile_create(&file), 0);
        EXPECT_EQ(tk_memmapfile_open(&file, bytes(path), c.mode, nullptr, nullptr), c.result) << c.mode;
        tk_memmapfile_destroy(&file);
    }
    TKMemMapFile_t file;
    tk_memmapfile_create(&file);
    EXPECT_EQ(tk_memmapfile_open(&file, bytes(""), "r", nullptr, nullptr), EINVAL);
    EXPECT_EQ(tk_memmapfile_open(&file, bytes(tmp / "missing"), "r", nullptr, nullptr), ENOENT);
    EXPECT_EQ(tk_memmapfile_close(&file), EINVAL);
    EXPECT_EQ(tk_memmapfile_destroy(&file), 0);
}

TEST(TKMemMapFile, OpeningExtendsAShortFileButNeverShortensOne)
{
    TempFolder tmp;
    const std::string path = tmp / "f";
    writeFile(path, std::string(100, 'a'));
    TKMemMapFile_t file;
    tk_memmapfile_create(&file);
    unsigned long long size = 10;
    int descriptor = -1;
    ASSERT_EQ(tk_memmapfile_open(&file, bytes(path), "r+", &size, &descriptor), 0);
    EXPECT_EQ(size, 100U);
    EXPECT_EQ(descriptor, file.descriptor);
    EXPECT_EQ(tk_memmapfile_close(&file), 0);
    size = 4096;
    ASSERT_EQ(tk_memmapfile_open(&file, bytes(path), "r+", &size, nullptr), 0);
    EXPECT_EQ(size, 4096U);
    EXPECT_EQ(sizeOf(path), 4096U);
    EXPECT_EQ(tk_memmapfile_close(&file), 0);

    size = 8192;
    ASSERT_EQ(tk_memmapfile_open(&file, bytes(tmp / "new"), "w", &size, nullptr), 0);
    EXPECT_EQ(tk_memmapfile_close(&file), 0);
    EXPECT_EQ(readFile(tmp / "new"), std::string(8192, '\0'));
}

TEST(TKMemMapFile, WindowsExtendTheFileWriteThroughAndAreTracked)
{
    TempFolder tmp;
    const std::string path = tmp / "f";
    writeFile(path, std::string(100, 'a'));
    const long page = sysconf(_SC_PAGESIZE);
    TKMemMapFile file(bytes(path), "r+", 0);
    ASSERT_TRUE(file.IsOpen());
    auto* first = static_cast<char*>(file.Map(0, 4096, PROT_READ | PROT_WRITE));
    ASSERT_NE(first, nullptr);
    EXPECT_GE(file.GetFileSize(), 4096U);
    EXPECT_EQ(first[99], 'a');
    first[0] = 'z';
    EXPECT_TRUE(file.Flush(first));
    EXPECT_EQ(readFile(path)[0], 'z');

    EXPECT_EQ(file.Map(100, 10, PROT_READ), nullptr); // not on a page boundary
    auto* second = static_cast<char*>(file.Map(std::uint64_t(page), 10, PROT_READ));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(file.GetIndexOf(second), 1);
    EXPECT_EQ(file.Get(5).address, nullptr);
    EXPECT_EQ(file.Get(5).length, 0UL);
    EXPECT_TRUE(file.UnMap(0));
    EXPECT_EQ(file.GetIndexOf(second), 0);
    EXPECT_FALSE(file.UnMap(3));
    EXPECT_TRUE(file.UnMap(static_cast<void*>(second)));
    EXPECT_FALSE(file.Flush(0));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST(TKMemMapFile, WindowPastTheEndOfAFileThatCannotGrowIsRefused)
{
    TempFolder tmp;
    const std::string path = tmp / "f";
    writeFile(path, std::string(100, 'a'));
    const long page = sysconf(_SC_PAGESIZE);
    TKMemMapFile file(bytes(path), "r", 0);
    ASSERT_TRUE(file.IsOpen());
    // The first page holds the end of the file: it maps, short as it is.
    EXPECT_NE(file.Map(0, 200, PROT_READ), nullptr);
    // A window with a page wholly past the end would fault when touched.
    EXPECT_EQ(file.Map(0, std::uint64_t(page) * 2, PROT_READ), nullptr);
    EXPECT_EQ(sizeOf(path), 100U);
}

TEST(TKMemMapFile, CloseThatFailsLeavesTheFileOpen)
{
    TempFolder tmp;
    const std::string path = tmp / "f";
    writeFile(path, "abc");
    TKMemMapFile file;
    file.Open(pathOf(path), "r", 0);
    ASSERT_TRUE(file.IsOpen());
    ::close(file.GetFileHandle()); // the descriptor goes behind the object's back
    file.Close();
    EXPECT_TRUE(file.IsOpen());
}

TEST(TKMemMapFile, AnonymousWindowWithoutAFile)
{
    TKMemMap_t map;
    ASSERT_EQ(tk_memmap_create(&map), 0);
    void* address = nullptr;
    ASSERT_EQ(tk_memmap_map(&map, nullptr, 100, 0, PROT_READ | PROT_WRITE | PROT_EXEC, &address), 0);
    EXPECT_EQ(map.protection, PROT_READ | PROT_WRITE); // never executable
    EXPECT_EQ(tk_memmap_map(&map, nullptr, 100, 0, PROT_READ, &address), EINVAL);
    EXPECT_EQ(tk_memmap_flush(&map), 0);
    EXPECT_EQ(tk_memmap_unmap(&map), 0);
    EXPECT_EQ(tk_memmap_unmap(&map), EINVAL);
    EXPECT_EQ(tk_memmap_destroy(&map), 0);
    EXPECT_EQ(tk_memmap_map(&map, nullptr, 0, 0, PROT_READ, &address), EINVAL);
}
