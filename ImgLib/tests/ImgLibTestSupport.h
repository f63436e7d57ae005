// What the image library's tests share: the library started once per
// program, and a capture of the debug log with the global debug flag on.
#pragma once

#include "ImgLib.h"
#include "TKProgressIF.h"
#include "TestSupport.h"
#include "XDebug.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Captures what the library logs while it lives.
class LogCapture {
public:
    LogCapture() : mOldFlag(gDBGFLAG.exchange(1)) {}
    ~LogCapture() { gDBGFLAG.store(mOldFlag); }
    std::string Text() const { return mLog.contents(); }
    // How often the text occurs in the log.
    int Count(const std::string& text) const
    {
        const std::string log = Text();
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

private:
    DebugLogToFile mLog;
    int mOldFlag;
};

// Answers true (cancel) at the given report.
class CancelAt : public TKProgressIF {
public:
    explicit CancelAt(long at) : mAt(at) {}
    void ShowProgressIndicator(unsigned int, bool, unsigned long) override {}
    bool UpdateProgressIndicator(long done, long total) override
    {
        reports.push_back({done, total});
        return done == mAt;
    }
    void SetAction(unsigned long) override {}
    void CloseProgressIndicator() override {}
    void Push() override {}
    void Pop() override {}
    void Reset() override {}
    void Error(TKError) override {}
    std::vector<std::pair<long, long>> reports;

private:
    long mAt;
};
