// A progress that records every report and asks to stop at a chosen one.
#pragma once

#include "TKProgressIF.h"

#include <utility>
#include <vector>

class RecordingProgress : public TKProgressIF {
public:
    // stopAt counts reports from 1; 0 never stops.
    explicit RecordingProgress(int stopAt = 0) : mStopAt(stopAt) {}
    void ShowProgressIndicator(unsigned int, bool, unsigned long) override {}
    bool UpdateProgressIndicator(long done, long total) override
    {
        reports.emplace_back(done, total);
        return mStopAt != 0 && int(reports.size()) >= mStopAt;
    }
    void SetAction(unsigned long) override {}
    void CloseProgressIndicator() override {}
    void Push() override {}
    void Pop() override {}
    void Reset() override {}
    void Error(TKError) override {}

    std::vector<std::pair<long, long>> reports;

private:
    int mStopAt;
};
