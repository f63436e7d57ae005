#include "TKPlugin.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
const std::string kBundle = std::string(TARVIK_PLUGIN_DIR) + "/toolkit-tests/TKTestBundle.bundle";
} // namespace

TEST(TKPlugin, LoadsABundleAndResolvesItsFunctions)
{
    TKPlugin plugin(pathOf(kBundle));
    EXPECT_EQ(plugin.Resolve("TestBundleAnswer"), nullptr);
    ASSERT_TRUE(plugin.Load()) << plugin.GetLoadError();
    EXPECT_TRUE(plugin.Load());
    auto answer = reinterpret_cast<int (*)()>(plugin.Resolve("TestBundleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(plugin.Resolve("NoSuchFunction"), nullptr);
    EXPECT_TRUE(plugin.Unload());
    EXPECT_EQ(plugin.Resolve("TestBundleAnswer"), nullptr);
    EXPECT_TRUE(plugin.Unload());
}

TEST(TKPlugin, LoadsABareModule)
{
    TKPlugin plugin(pathOf(kBundle + "/TKTestBundle.so"));
    ASSERT_TRUE(plugin.Load());
    EXPECT_NE(plugin.Resolve("TestBundleName"), nullptr);
}

TEST(TKPlugin, RefusesWhatIsNotABundle)
{
    TempFolder tmp;
    ::mkdir((tmp / "Empty.bundle").c_str(), 0755);
    writeFile(tmp / "Broken.so", "not an ELF file");
    for (const std::string& path : {tmp.path(), tmp / "Empty.bundle", tmp / "Broken.so", tmp / "Missing.bundle"}) {
        TKPlugin plugin(pathOf(path));
        EXPECT_FALSE(plugin.Load()) << path;
        EXPECT_FALSE(plugin.IsLoaded());
        EXPECT_EQ(plugin.Resolve("TestBundleAnswer"), nullptr);
    }
    TKPlugin never(pathOf(kBundle));
    EXPECT_TRUE(never.Unload());
}
