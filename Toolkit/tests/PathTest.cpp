#include "TKFSIterateFolder.h"
#include "TKFileSystem.h"
#include "TKPath.h"
#include "XErr.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <unistd.h>

namespace {

std::string text(const TKString& s) { return s.GetCString(kTKEncodingUTF8); }

} // namespace

TEST(TKPath, FileNameRule)
{
    struct Case {
        std::u16string name;
        bool valid;
    };
    const Case cases[] = {
        {u"a:b", false},         {u"a*b", false},  {u"a?b", false},  {u"a\\b", false}, {u"a/b", false},
        {u"a\"b", false},        {u"a<b", false},  {u"a>b", false},  {u"a|b", false},  {std::u16string(u"a\0b", 3), false},
        {u"a.b", true},          {u"A b", true},   {u"", true},      {u"caf\u00e9", true},
        {std::u16string(254, u'x') + u":", false}, {std::u16string(300, u':'), true},
    };
    for (const auto& c : cases) {
        TKString name;
        name.SetCharacters(c.name.size(), reinterpret_cast<const unsigned short*>(c.name.data()));
        EXPECT_EQ(TKPath::IsFileNameValid(name), c.valid) << c.name.size() << " units";
    }
}

TEST(TKPath, NameAndExtension)
{
    struct Case {
        const char* path;
        const char* name;
        const char* stem;
        const char* extension;
    };
    const Case cases[] = {
        {"/a/photo.tif", "photo.tif", "photo", "tif"},
        {"/a/archive.tar.gz", "archive.tar.gz", "archive.tar", "gz"},
        {"/a/README", "README", "README", ""},
        {"/a/.profile", ".profile", ".profile", ""},
    };
    for (const auto& c : cases) {
        TKString name;
        TKString stem;
        TKString extension;
        const TKPath p = pathOf(c.path);
        p.GetFileName(name, false);
        p.GetFileName(stem, true);
        p.GetFileExtension(extension);
        EXPECT_EQ(text(name), c.name);
        EXPECT_EQ(text(stem), c.stem);
        EXPECT_EQ(text(extension), c.extension);
    }
    TKString none("x");
    TKPath().GetFileName(none, true);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(TKPath, ComponentsAndEquality)
{
    TKPath p = pathOf("/data/raw");
    const TKPath copy = p;
    p.AppendFolderComponent(TKString());
    EXPECT_TRUE(p == copy);
    p.AppendFolderComponent(TKString("2026"));
    p.AppendPathComponent(TKString("a.dng"));
    EXPECT_EQ(text(p.GetFilePath()), "/data/raw/2026/a.dng");
    TKPath parent;
    p.GetParentFileSpecifier(parent);
    EXPECT_EQ(text(parent.GetFilePath()), "/data/raw/2026");
    p.DeleteLastPathComponent();
    EXPECT_TRUE(p == parent);
    EXPECT_TRUE(pathOf("/x/A") == pathOf("/x/A"));
    EXPECT_FALSE(pathOf("/x/A") == pathOf("/x/a"));
    EXPECT_TRUE(TKPath() == TKPath());
    TKPath empty;
    empty.AppendPathComponent(TKString("a"));
    EXPECT_FALSE(empty.HasPath());
}

TEST(TKPath, ReferencesOfExistingItemsOnly)
{
    TempFolder tmp;
    writeFile(tmp / "f", "x");
    FSRef ref;
    EXPECT_TRUE(pathOf(tmp / "f").GetFSRef(ref));
    EXPECT_FALSE(pathOf(tmp / "missing").GetFSRef(ref));
    EXPECT_TRUE(pathOf(tmp / "missing").GetParentFSRef(ref));
    unsigned char buffer[1024];
    EXPECT_EQ(pathOf(tmp / "missing").GetFilePath(buffer, sizeof buffer), -43);
    EXPECT_EQ(pathOf(tmp / "f").GetFilePath(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), tmp / "f");
    short volume = 0;
    EXPECT_EQ(pathOf(tmp / "missing").GetVolumeRefNum(volume), -43);
    EXPECT_EQ(pathOf(tmp / "f").GetVolumeRefNum(volume), 0);
    EXPECT_NE(volume, 0);
}

TEST(TKPath, AliasesAndAliasFiles)
{
    TempFolder tmp;
    writeFile(tmp / "target", "x");
    ASSERT_EQ(::symlink((tmp / "target").c_str(), (tmp / "link").c_str()), 0);
    ASSERT_EQ(::symlink("link", (tmp / "chain").c_str()), 0);

    TKPath link = pathOf(tmp / "link");
    EXPECT_TRUE(link.ResolveAlias(false));
    EXPECT_EQ(text(link.GetFilePath()), tmp / "target");
    TKPath chain = pathOf(tmp / "chain");
    EXPECT_TRUE(chain.ResolveAlias(true));
    EXPECT_EQ(text(chain.GetFilePath()), tmp / "target");
    TKPath plain = pathOf(tmp / "target");
    EXPECT_FALSE(plain.ResolveAlias(true));

    try {
        TKPath missing = pathOf(tmp / "missing");
        missing.ResolveAlias(true);
        FAIL() << "a missing item must throw";
    } catch (const XFileErr& e) {
        EXPECT_EQ(e.GetStatus(), -43);
        EXPECT_STREQ(e.what(), "file io error");
    }

    AliasRecord** alias = reinterpret_cast<AliasRecord**>(1);
    EXPECT_EQ(pathOf(tmp / "missing").GetAlias(alias), -43);
    EXPECT_EQ(alias, nullptr);
    ASSERT_EQ(pathOf(tmp / "target").GetAlias(alias), 0);
    EXPECT_TRUE(TKPath(alias) == pathOf(tmp / "target"));
    std::remove((tmp / "target").c_str());
    EXPECT_THROW(TKPath{alias}, XFileErr);
    FSDisposeAlias(alias);
}

namespace {

// What `find` lists below a root, depth-limited, names beginning with "."
// left out (folders so named are still entered).
std::set<std::string> findLists(const std::string& root, unsigned depth)
{
    std::string command = "find '" + root + "' -mindepth 1";
    if (depth)
        command += " -maxdepth " + std::to_string(depth);
    command += " ! -name '.*'";
    std::set<std::string> items;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string item = line;
            item.pop_back();
            items.insert(item);
        }
        ::pclose(pipe);
    }
    return items;
}

std::vector<std::string> listed(const TKFSIterateFolder& walk)
{
    std::vector<TKPath> items;
    walk.GetFileList(items);
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(text(item.GetFilePath()));
    return out;
}

class StopAtFirst : public TKFSIterateFolder {
public:
    bool ProcessFile(const TKPath&) override { return true; }
};

} // namespace

TEST(TKFSIterateFolder, DepthAndDotRulesMatchFind)
{
    TempFolder tmp;
    const std::string root = tmp / "root";
    for (const char* folder : {"root", "root/sub", "root/sub/deep", "root/.hidden", "root/.hidden/inner"})
        ::mkdir((tmp / folder).c_str(), 0755);
    for (const char* file : {"root/a", "root/.dot", "root/sub/b", "root/sub/deep/c", "root/.hidden/d"})
        writeFile(tmp / file, "");

    const TKFSIterateFolder one(pathOf(root), 1);
    EXPECT_EQ(listed(one), (std::vector<std::string>{root + "/a", root + "/sub"}));
    TKFSIterateFolder all;
    EXPECT_EQ(all.Iterate(pathOf(root), 0), 0);
    // A folder's entry comes right before its contents.
    const auto items = listed(all);
    const auto sub = std::find(items.begin(), items.end(), root + "/sub");
    ASSERT_NE(sub, items.end());
    EXPECT_EQ(*(sub + 1), root + "/sub/b");
    for (unsigned depth : {0u, 1u, 2u, 3u}) {
        TKFSIterateFolder walk;
        walk.Iterate(pathOf(root), depth);
        const auto got = listed(walk);
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), findLists(root, depth)) << "depth " << depth;
        EXPECT_EQ(walk.GetCount(), got.size());
    }
    TKPath second;
    one.GetElem(1, second);
    EXPECT_EQ(text(second.GetFilePath()), root + "/sub");
    TKPath unchanged = pathOf("/keep");
    one.GetElem(7, unchanged);
    EXPECT_EQ(text(unchanged.GetFilePath()), "/keep");
}

TEST(TKFSIterateFolder, StopsAndReportsMissingFolders)
{
    TempFolder tmp;
    writeFile(tmp / "a", "");
    StopAtFirst stop;
    stop.Iterate(pathOf(tmp.path()), 1);
    EXPECT_EQ(stop.GetCount(), 0u);
    EXPECT_TRUE(stop.Aborted());
    TKFSIterateFolder missing;
    EXPECT_EQ(missing.Iterate(pathOf(tmp / "nope"), 1), -120);
    EXPECT_EQ(missing.GetCount(), 0u);
    EXPECT_FALSE(missing.Aborted());
}
