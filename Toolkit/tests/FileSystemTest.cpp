#include "TKFSCopyFolder.h"
#include "TKFileRep.h"
#include "TKFileSystem.h"
#include "XErr.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

std::string text(const TKString& s) { return s.GetCString(kTKEncodingUTF8); }

long long writeAll(int fork, const std::string& data)
{
    long long count = static_cast<long long>(data.size());
    TKFSWrite(fork, count, data.data());
    return count;
}

std::vector<std::string> names(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(TKFSOpen, ModesCreateAndPosition)
{
    TempFolder tmp;
    int fork = -1;
    EXPECT_EQ(TKFSOpen(pathOf(tmp / "new"), 'r', fork), -43);
    EXPECT_EQ(TKFSOpen(pathOf(tmp / "no/such"), 'w', fork), -43);

    ASSERT_EQ(TKFSOpen(pathOf(tmp / "new"), 'w', fork), 0);
    writeAll(fork, "hello world");
    EXPECT_EQ(TKFSClose(fork), 0);
    // 'w' keeps an existing file's contents and writes from the start.
    ASSERT_EQ(TKFSOpen(pathOf(tmp / "new"), 'w', fork), 0);
    writeAll(fork, "HE");
    TKFSClose(fork);
    EXPECT_EQ(readFile(tmp / "new"), "HEllo world");
    // 'a' writes at the end.
    ASSERT_EQ(TKFSOpen(pathOf(tmp / "new"), 'a', fork), 0);
    writeAll(fork, "!");
    TKFSClose(fork);
    EXPECT_EQ(readFile(tmp / "new"), "HEllo world!");

    ASSERT_EQ(TKFSOpen(pathOf(tmp / "new"), 'r', fork), 0);
    char buffer[64] = {};
    long long count = 5;
    EXPECT_EQ(TKFSRead(fork, count, buffer), 0);
    EXPECT_EQ(std::string(buffer, 5), "HEllo");
    EXPECT_EQ(TKFSSeekFromEnd(fork, -1), 0);
    long long position = 0;
    EXPECT_EQ(TKFSGetPos(fork, position), 0);
    EXPECT_EQ(position, 11);
    count = 10;
    EXPECT_EQ(TKFSRead(fork, count, buffer), -39);
    EXPECT_EQ(count, 1);
    long long size = 0;
    EXPECT_EQ(TKFSGetSize(fork, size), 0);
    EXPECT_EQ(size, 12);
    TKFSClose(fork);
    EXPECT_EQ(TKFSClose(-1), -51);
}

TEST(TKFopen, CreatesOnlyForWritingModes)
{
    TempFolder tmp;
    EXPECT_EQ(TKFopen(pathOf(tmp / "a"), "r"), nullptr);
    EXPECT_FALSE(TKFSPathExists(pathOf(tmp / "a")));
    FILE* f = TKFopen(pathOf(tmp / "a"), "r+");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    f = TKFopen(pathOf(tmp / "a"), "r");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST(TKFS, ItemQueries)
{
    TempFolder tmp;
    writeFile(tmp / "file", "12345");
    const TKPath file = pathOf(tmp / "file");
    const TKPath missing = pathOf(tmp / "missing");
    EXPECT_FALSE(TKFSIsFolder(file));
    EXPECT_TRUE(TKFSIsFolder(pathOf(tmp.path())));
    unsigned long long size = 99;
    EXPECT_EQ(TKFSGetFileSize(file, size), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(TKFSGetFileSize(missing, size), -43);
    EXPECT_EQ(size, 0u);

    long long created = 1;
    long long modified = 1;
    EXPECT_EQ(TKFSGetFileTime(file, &created, &modified), 0);
    EXPECT_NEAR(double(modified >> 16), double(std::time(nullptr)), 60.0);
    EXPECT_EQ(modified & 0xFFFF, 0);
    EXPECT_EQ(TKFSGetFileTime(missing, &created, nullptr), -43);
    EXPECT_EQ(created, 0);

    int mode = 0;
    EXPECT_EQ(TKFSSetPermissions(file, 0600), 0);
    EXPECT_EQ(TKFSGetPermissions(file, mode), 0);
    EXPECT_EQ(mode, S_IFREG | 0600);
    EXPECT_EQ(TKFSGetPermissions(missing, mode), -43);

    TKString display;
    EXPECT_EQ(TKFSGetDisplayName(file, display), 0);
    EXPECT_EQ(text(display), "file");
    EXPECT_EQ(TKFSGetDisplayName(missing, display), -43);

    EXPECT_EQ(TKFSNotify(missing), 0);
    EXPECT_EQ(TKFSNotify(pathOf(tmp / "no/file")), -43);
    EXPECT_TRUE(TKFSIsSameVolume(file, pathOf(tmp.path())));
    EXPECT_FALSE(TKFSIsSameVolume(file, missing));
    EXPECT_GT(TKFSGetFreeVolumeSpace(file), 0u);
    EXPECT_EQ(TKFSGetFreeSpaceAtPath(missing), 0u);
}

// Run in a process of its own (as CTest runs every test), the file is the
// first item met on its volume.
TEST(TKFS, VolumeStaysKnownAfterTheItemThatIntroducedItIsGone)
{
    short volume = 0;
    {
        TempFolder tmp;
        writeFile(tmp / "first", "x");
        ASSERT_EQ(pathOf(tmp / "first").GetVolumeRefNum(volume), 0);
    }
    unsigned long long freeBytes = 0;
    EXPECT_EQ(DoXGetVInfo(volume, nullptr, nullptr, &freeBytes, nullptr), 0);
    EXPECT_GT(freeBytes, 0u);
}

TEST(TKFS, FolderSizeCountsEverythingBelow)
{
    TempFolder tmp;
    ::mkdir((tmp / "d").c_str(), 0755);
    ::mkdir((tmp / "d/.sub").c_str(), 0755);
    writeFile(tmp / "d/a", std::string(100, 'a'));
    writeFile(tmp / "d/.sub/b", std::string(23, 'b'));
    unsigned long long logical = 0;
    unsigned long long physical = 0;
    EXPECT_EQ(TKFSGetFolderSize(pathOf(tmp / "d"), logical, physical), 0);
    EXPECT_EQ(logical, 123u);
    EXPECT_GE(physical, logical);
    EXPECT_EQ(TKFSGetFolderSize(pathOf(tmp / "none"), logical, physical), -43);
    EXPECT_EQ(logical, 0u);
}

TEST(TKFS, FinderInfoAndLocks)
{
    TempFolder tmp;
    if (!supportsUserAttributes(tmp.path()))
        GTEST_SKIP() << "the temporary folder's file system keeps no user extended attributes";
    writeFile(tmp / "f", "x");
    const TKPath file = pathOf(tmp / "f");
    const TKPath missing = pathOf(tmp / "missing");
    EXPECT_EQ(TKFSSetFileTypeAndCreator(file, tk_fourcc("TIFF"), tk_fourcc("TRVK")), 0);
    EXPECT_EQ(TKFSGetFileType(file), tk_fourcc("TIFF"));
    EXPECT_EQ(TKFSGetFileCreator(file), tk_fourcc("TRVK"));
    EXPECT_EQ(TKFSSetFileType(file, tk_fourcc("ttxt")), 0);
    EXPECT_EQ(TKFSGetFileType(file), tk_fourcc("ttxt"));
    EXPECT_EQ(TKFSGetFileCreator(file), tk_fourcc("TRVK"));
    EXPECT_EQ(TKFSSetFileType(pathOf(tmp.path()), tk_fourcc("ttxt")), 0);
    EXPECT_EQ(TKFSGetFileType(pathOf(tmp.path())), 0u);
    EXPECT_EQ(TKFSSetFileCreator(missing, 1), 0);
    EXPECT_EQ(TKFSGetFileCreator(missing), 0u);

    EXPECT_EQ(TKFSCheckLock(file), 0);
    EXPECT_EQ(TKFSClearLock(file), -45);
    EXPECT_EQ(TKFSSetLock(file), 0);
    EXPECT_EQ(TKFSSetLock(file), -45);
    EXPECT_EQ(TKFSCheckLock(file), -45);
    // A locked file refuses writing, renaming and deleting.
    int fork = -1;
    EXPECT_EQ(TKFSOpen(file, 'w', fork), -45);
    EXPECT_EQ(TKFSRename(file, TKString("g"), nullptr), -45);
    EXPECT_EQ(TKFSDelete(file, 0, 0), -45);
    EXPECT_EQ(TKFSClearLock(file), 0);
    EXPECT_EQ(TKFSSetLock(missing), -50);
    EXPECT_EQ(TKFSClearLock(missing), -50);
    EXPECT_EQ(TKFSCheckLock(missing), -43);
}

TEST(TKFS, SubFoldersAndFileSpecs)
{
    TempFolder tmp;
    const TKPath folder = pathOf(tmp.path());
    TKPath sub;
    EXPECT_EQ(TKFSGetSubFolder(folder, TKString("s"), false, sub), -120);
    EXPECT_EQ(text(sub.GetFilePath()), tmp / "s");
    EXPECT_EQ(TKFSGetSubFolder(folder, TKString("s"), true, sub), 0);
    EXPECT_TRUE(TKFSIsFolder(sub));
    EXPECT_EQ(TKFSGetSubFolder(folder, TKString("s"), false, sub), 0);
    EXPECT_EQ(TKFSGetSubFolder(pathOf(tmp / "none"), TKString("s"), true, sub), -120);
    EXPECT_EQ(TKFSGetSubFolder(folder, TKString(), false, sub), 0);
    EXPECT_EQ(text(sub.GetFilePath()), tmp.path());

    TKPath spec;
    EXPECT_EQ(TKFSGetFileSpec(folder, TKString("x"), spec), -43);
    EXPECT_EQ(text(spec.GetFilePath()), tmp / "x");
    writeFile(tmp / "x", "");
    EXPECT_EQ(TKFSGetFileSpec(folder, TKString("x"), spec), 0);

    // Names that would leave the folder are refused and change nothing.
    for (const char* bad : {"..", ".", "a/b", "../escape"}) {
        TKPath out = pathOf("/unchanged");
        EXPECT_EQ(TKFSGetSubFolder(folder, TKString(bad), true, out), -37) << bad;
        EXPECT_EQ(TKFSGetFileSpec(folder, TKString(bad), out), -37) << bad;
        EXPECT_EQ(text(out.GetFilePath()), "/unchanged");
        EXPECT_EQ(TKFSRename(pathOf(tmp / "x"), TKString(bad), nullptr), -37) << bad;
        const TKString name(bad);
        EXPECT_EQ(TKFSCopyFile(pathOf(tmp / "x"), folder, &name), -37) << bad;
        EXPECT_EQ(TKFSMoveFile(pathOf(tmp / "x"), pathOf(tmp / "s"), &name), -37) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/../escape"));
}

TEST(TKFS, DeleteRenameMoveAndCopy)
{
    TempFolder tmp;
    ::mkdir((tmp / "d").c_str(), 0755);
    ::mkdir((tmp / "to").c_str(), 0755);
    writeFile(tmp / "d/a", "A");
    EXPECT_EQ(TKFSDelete(pathOf(tmp / "d"), 0, 0), -47);
    EXPECT_EQ(TKFSDelete(pathOf(tmp / "d"), 1, 1), 0);
    EXPECT_TRUE(TKFSIsFolder(pathOf(tmp / "d")));
    EXPECT_TRUE(names(tmp / "d").empty());
    writeFile(tmp / "d/a", "A");
    EXPECT_EQ(TKFSDelete(pathOf(tmp / "d"), 1, 0), 0);
    EXPECT_FALSE(TKFSPathExists(pathOf(tmp / "d")));
    EXPECT_EQ(TKFSDelete(pathOf(tmp / "d"), 0, 0), -43);

    writeFile(tmp / "f", "one");
    writeFile(tmp / "g", "two");
    TKPath renamed;
    EXPECT_EQ(TKFSRename(pathOf(tmp / "f"), TKString("g"), &renamed), -48);
    EXPECT_EQ(TKFSRename(pathOf(tmp / "f"), TKString("h"), &renamed), 0);
    EXPECT_EQ(text(renamed.GetFilePath()), tmp / "h");

    EXPECT_EQ(TKFSMoveFile(pathOf(tmp / "h"), pathOf(tmp / "to"), nullptr), 0);
    EXPECT_EQ(readFile(tmp / "to/h"), "one");
    writeFile(tmp / "h", "again");
    EXPECT_EQ(TKFSMoveFile(pathOf(tmp / "h"), pathOf(tmp / "to"), nullptr), -48);
    const TKString newName("moved");
    EXPECT_EQ(TKFSMoveFile(pathOf(tmp / "h"), pathOf(tmp / "to"), &newName), -48);
    EXPECT_EQ(TKFSMoveFile(pathOf(tmp / "missing"), pathOf(tmp / "to"), nullptr), -43);

    // Copying over an existing file replaces it whole and leaves no temporary.
    EXPECT_EQ(TKFSCopyFile(pathOf(tmp / "g"), pathOf(tmp / "to"), &newName), 0);
    EXPECT_EQ(TKFSCopyFile(pathOf(tmp / "h"), pathOf(tmp / "to"), &newName), 0);
    EXPECT_EQ(readFile(tmp / "to/moved"), "again");
    EXPECT_EQ(names(tmp / "to"), (std::vector<std::string>{"h", "moved"}));
    EXPECT_EQ(TKFSCopyFile(pathOf(tmp / "missing"), pathOf(tmp / "to"), nullptr), -43);
    EXPECT_EQ(TKFSCopyFile(pathOf(tmp / "g"), pathOf(tmp / "nowhere"), nullptr), -43);
    // A folder is copied with its contents.
    EXPECT_EQ(TKFSCopyFile(pathOf(tmp / "to"), pathOf(tmp.path()), &newName), 0);
    EXPECT_EQ(readFile(tmp / "moved/h"), "one");
}

TEST(TKFSCopyFolder, CopiesFilesAndRefusesSubFolders)
{
    TempFolder tmp;
    ::mkdir((tmp / "src").c_str(), 0755);
    ::mkdir((tmp / "dst").c_str(), 0755);
    for (const char* f : {"a", "b", ".c"})
        writeFile(tmp / "src" + "/" + f, f);
    TKFSCopyFolder copier(pathOf(tmp / "src"), pathOf(tmp / "dst"));
    EXPECT_EQ(copier.CopyContents(), 0);
    EXPECT_EQ(names(tmp / "dst"), (std::vector<std::string>{".c", "a", "b"}));
    ::mkdir((tmp / "src/sub").c_str(), 0755);
    EXPECT_THROW(copier.CopyContents(), not_implemented);
    EXPECT_EQ(TKFSCopyFolder(pathOf(tmp / "none"), pathOf(tmp / "dst")).CopyContents(), -43);
}

TEST(TKFS, FindFolderFollowsXdgFolders)
{
    TempFolder tmp;
    const ScopedEnv data("XDG_DATA_HOME", tmp / "data");
    TKPath folder;
    EXPECT_EQ(TKFSFindFolder(folder, tk_fourcc("asup"), -32763, 0), -43);
    EXPECT_EQ(TKFSFindFolder(folder, tk_fourcc("asup"), -32763, 1), 0);
    EXPECT_EQ(text(folder.GetFilePath()), tmp / "data");
    EXPECT_EQ(TKFSFindFolder(folder, tk_fourcc("prof"), -32763, 1), 0);
    EXPECT_EQ(text(folder.GetFilePath()), tmp / "data/icc");
    EXPECT_EQ(TKFSFindFolder(folder, tk_fourcc("temp"), -32766, 0), 0);
    EXPECT_EQ(TKFSFindFolder(folder, tk_fourcc("asup"), -32764, 1), -43);
    EXPECT_EQ(TKFSFindFolder(folder, tk_fourcc("zzzz"), -32763, 1), -43);
}

TEST(TKFS, MoveToTrashUsesTheHomeTrash)
{
    TempFolder tmp;
    const ScopedEnv home("HOME", tmp.path());
    const ScopedEnv data("XDG_DATA_HOME", tmp / "share");
    writeFile(tmp / "doomed.dng", "x");
    writeFile(tmp / "again.dng", "y");
    EXPECT_EQ(TKFSMoveToTrash(pathOf(tmp / "doomed.dng")), 0);
    EXPECT_FALSE(TKFSPathExists(pathOf(tmp / "doomed.dng")));
    EXPECT_EQ(readFile(tmp / "share/Trash/files/doomed.dng"), "x");
    const std::string info = readFile(tmp / "share/Trash/info/doomed.dng.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + tmp / "doomed.dng" + "\nDeletionDate=", 0), 0u) << info;
    // A second item of the same name gets a numbered name.
    std::filesystem::rename(tmp / "again.dng", tmp / "doomed.dng");
    EXPECT_EQ(TKFSMoveToTrash(pathOf(tmp / "doomed.dng")), 0);
    EXPECT_EQ(readFile(tmp / "share/Trash/files/doomed.2.dng"), "y");
    EXPECT_EQ(TKFSMoveToTrash(pathOf(tmp / "missing")), -43);
}

TEST(TKFileRep, SynchronousAccessThrowsTheFileErrors)
{
    TempFolder tmp;
    int fork = -1;
    ASSERT_EQ(TKFSOpen(pathOf(tmp / "rep"), 'x', fork), -43);
    writeFile(tmp / "rep", "0123456789");
    ASSERT_EQ(TKFSOpen(pathOf(tmp / "rep"), 'x', fork), 0);
    TKFileRep rep(fork);
    EXPECT_EQ(rep.GetEOF(), 10);
    char buffer[32] = {};
    long long count = 4;
    rep.Get(buffer, count, 3);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_EQ(rep.GetPos(), 7);
    rep.Skip(-2);
    EXPECT_EQ(rep.GetPos(), 5);
    count = 20;
    try {
        rep.Get(buffer, count, 8);
        FAIL() << "reading past the end must throw";
    } catch (const XFileReadErr& e) {
        EXPECT_EQ(e.GetStatus(), -39);
        EXPECT_EQ(count, 2);
    }
    count = 2;
    rep.Put("AB", count, 14);
    EXPECT_EQ(rep.GetEOF(), 16);
    rep.Flush();
    const std::string contents = readFile(tmp / "rep");
    EXPECT_EQ(contents.substr(0, 10), "0123456789");
    EXPECT_EQ(contents.substr(10, 4), std::string(4, '\0'));
    EXPECT_EQ(contents.substr(14), "AB");
    rep.FileSize(3);
    EXPECT_EQ(rep.GetEOF(), 3);
}

TEST(TKFileRep, AsynchronousRequestsCompleteInAnyNumber)
{
    TempFolder tmp;
    int fork = -1;
    ASSERT_EQ(TKFSOpen(pathOf(tmp / "async"), 'w', fork), 0);
    TKFSClose(fork);
    ASSERT_EQ(TKFSOpen(pathOf(tmp / "async"), 'x', fork), 0);
    TKFileRep rep(fork);
    std::vector<std::string> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(std::string(1000, char('a' + i)));
    std::vector<long> tickets;
    for (int i = 0; i < 10; ++i)
        tickets.push_back(rep.Write(blocks[std::size_t(i)].data(), 1000, i * 1000));
    rep.WaitIO();
    for (long ticket : tickets)
        EXPECT_FALSE(rep.PendingIO(ticket));
    EXPECT_FALSE(rep.PendingIO(123456));
    rep.WaitIO(123456);
    EXPECT_EQ(rep.GetEOF(), 10000);
    std::vector<char> back(10000);
    const long ticket = rep.Read(back.data(), 10000, 0);
    rep.WaitIO(ticket);
    EXPECT_EQ(std::string(back.data(), 1000), blocks[0]);
    EXPECT_EQ(std::string(back.data() + 9000, 1000), blocks[9]);
    // A failed request stays recorded and is reported when its slot is met.
    std::vector<char> more(100);
    const long past = rep.Read(more.data(), 100, 20000);
    EXPECT_THROW(rep.WaitIO(past), XFileErr);
    EXPECT_THROW(rep.Read(more.data(), 1, 0), XFileErr);
}
