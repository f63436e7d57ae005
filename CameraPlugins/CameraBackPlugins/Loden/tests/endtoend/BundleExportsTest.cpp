// The built Loden bundle, as the camera core loads it, defines and exports
// its 23 C entry points and nothing else: nm lists its dynamic symbols.
#include "EntryPointNames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const std::string kBundle = std::string(TARVIK_PLUGIN_DIR) + "/CameraBacks/Loden.bundle/Loden.so";

// The first nm found on the search path, or empty.
std::string FindNm()
{
    const char* const path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/nm";
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

TEST(LodenBundle, DefinesAndExportsExactlyItsTwentyThreeEntryPoints)
{
    const std::string nm = FindNm();
    if (nm.empty())
        GTEST_SKIP() << "nm is not installed (package binutils): the bundle's exports are not listed";
    ASSERT_EQ(::access(kBundle.c_str(), R_OK), 0) << kBundle;

    const std::string command = "'" + nm + "' -D --defined-only '" + kBundle + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> functions;
    std::set<std::string> others;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), int(line.size()), pipe.get())) {
        // "<address> <type> <name>"
        std::istringstream fields(line.data());
        std::string address, type, name;
        fields >> address >> type >> name;
        (type == "T" ? functions : others).insert(name.empty() ? type : name);
    }
    ASSERT_EQ(::pclose(pipe.release()), 0) << command;
    EXPECT_EQ(functions, std::set<std::string>(std::begin(kBackEntryPoints), std::end(kBackEntryPoints)));
    EXPECT_TRUE(others.empty()) << "also defined and exported: " << ::testing::PrintToString(others);
}
