// A test of memory objects: a fresh manager per test whose swap folder is a
// folder of the test's own, and helpers that fill, read and finish objects.
#pragma once

#include "HCInternalMemory.h"
#include "HCMemoryMgr.h"

#include <gtest/gtest.h>

#include "XErr.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

constexpr std::uint64_t kMiB = 1024 * 1024;

// Each test gets a fresh manager whose swap folder is a folder of its own.
class MemoryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        HCMemoryMgr::DestroyInstance();
        std::string pattern = ::testing::TempDir() + "hcmemory-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        HCMemoryMgr::GetInstance().SetTempFolder(mFolder);
    }
    void TearDown() override
    {
        HCMemoryMgr::DestroyInstance();
        for (const std::string& name : SwapFiles())
            ::unlink((mFolder + "/" + name).c_str());
        ::rmdir(mFolder.c_str());
    }

    static HCMemoryMgr& Mgr() { return HCMemoryMgr::GetInstance(); }

    std::vector<std::string> SwapFiles() const
    {
        std::vector<std::string> names;
        DIR* const dir = ::opendir(mFolder.c_str());
        if (dir == nullptr)
            return names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        return names;
    }

    static bool IsSwapName(const std::string& name)
    {
        if (name.size() != 17 || name.compare(0, 5, "HC_0x") != 0 || name.compare(13, 4, ".raw") != 0)
            return false;
        for (std::size_t i = 5; i < 13; ++i)
            if (std::strchr("0123456789abcdef", name[i]) == nullptr)
                return false;
        return true;
    }

    static std::vector<unsigned char> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

    // A valid object of the given size filled with a seeded pattern.
    static HCInternalMemory* MakeFilled(std::uint64_t size, std::uint32_t seed)
    {
        HCInternalMemory* const memory = HCInternalMemory::Create(size, 0, 0, nullptr);
        Fill(*memory, seed);
        memory->SetValid();
        return memory;
    }

    static void Fill(HCMemoryIF& memory, std::uint32_t seed)
    {
        auto* bytes = static_cast<unsigned char*>(memory.GetBuffer());
        std::uint64_t state = seed;
        for (std::uint64_t i = 0; i + 8 <= memory.GetSize(); i += 8) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            std::memcpy(bytes + i, &state, 8);
        }
    }

    static std::vector<unsigned char> Contents(HCMemoryIF& memory)
    {
        const auto* bytes = static_cast<const unsigned char*>(memory.GetBuffer());
        return {bytes, bytes + memory.GetSize()};
    }

    static void Finish(HCMemoryIF& memory)
    {
        memory.Unlock();
        memory.Release();
    }

    void ExpectCounts(std::int64_t minimum, std::int64_t optimum, std::int64_t current)
    {
        EXPECT_EQ(Mgr().GetMinimumCacheSize(), minimum);
        EXPECT_EQ(Mgr().GetOptimumCacheSize(), optimum);
        EXPECT_EQ(Mgr().GetCurrentCacheSize(), current);
    }

    // The text of the assertion the action raises, "(none)" without one.
    static std::string AssertionText(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const XAssertion& assertion) {
            return assertion.what();
        }
        return "(none)";
    }

    // Waits until the millisecond clock of the purge keys has moved past the
    // key, so that the next unlock gets a later one.
    static void PassMillisecond(std::int64_t key)
    {
        while (std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count() <= key) {
        }
    }

    // A 64-bit FNV-1a digest of the object's bytes, taken eight at a time
    // (the tests' objects are whole words long).
    static std::uint64_t Digest(HCMemoryIF& memory)
    {
        const auto* bytes = static_cast<const unsigned char*>(memory.GetBuffer());
        const std::uint64_t size = memory.GetSize();
        std::uint64_t hash = 14695981039346656037u;
        for (std::uint64_t i = 0; i + 8 <= size; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            hash = (hash ^ word) * 1099511628211u;
        }
        return hash;
    }

    std::string mFolder;
};
