// Sends the debug log to a file of the test's own and hands out what was
// written since the last look; the layer's context 'HCOR' is made for the
// test with "Info" on.
#pragma once

#include "HCDebug.h"
#include "HCLayer.h"
#include "TKPath.h"
#include "XDebug.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPath = ::testing::TempDir() + "devicehub-log-" + std::to_string(::getpid()) + ".txt";
        std::remove(mPath.c_str());
        SetDebugLogFile(TKPath(TKString(mPath.c_str())));
        CreateDebugContext(kContextId);
        HCLayer::sDebugContext = GetDebugContext(kContextId);
        SetInfo(true);
        Take(); // the log's banner and the context's creation
    }
    void TearDown() override
    {
        CloseDebugContext(kContextId);
        HCLayer::sDebugContext = 0;
        CloseDebugLogFile();
        std::remove(mPath.c_str());
    }

    static void SetInfo(bool on) { SetDebugChannel(HCLayer::sDebugContext.load(), eHCDebugInfo, on ? 1 : 0); }

    // The log written since the last call.
    std::string Take()
    {
        std::ifstream in(mPath, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        const std::string fresh = text.size() > mSeen ? text.substr(mSeen) : std::string();
        mSeen = text.size();
        return fresh;
    }

    static constexpr unsigned kContextId = 0x48434F52; // 'HCOR'

private:
    std::string mPath;
    std::size_t mSeen = 0;
};
