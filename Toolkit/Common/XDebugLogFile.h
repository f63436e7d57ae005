// The process-wide debug log: a TKLogFile that writes a banner before its
// first output and writes to standard error while it has no file.
#pragma once

#include "TKExport.h"
#include "TKLogFile.h"

#include <atomic>

class DIAG_EXPORT XDebugLogFile : public TKLogFile {
public:
    explicit XDebugLogFile(const TKPath& file);
    ~XDebugLogFile() override;

    long long PutBytes(const void* bytes, long long count) override;

    // The current debug log, or null.
    static XDebugLogFile* GetInstance();
    // Replaces the current debug log by one for the path (standard error for an
    // empty path); answers the status of setting the file's type.
    static int Create(const TKPath& path);
    static void Destroy();

    static std::atomic<XDebugLogFile*> sInstance;

private:
    bool mBannerWritten;
};
