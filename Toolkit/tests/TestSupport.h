// Helpers shared by the Toolkit and Diagnostic tests: a temporary folder that
// removes itself, and whole-file reads and writes.
#pragma once

#include "TKPath.h"
#include "XDebug.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/xattr.h>

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        // Locked files carry an attribute only; removal needs no unlocking.
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

inline void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether the file system under a folder keeps user extended attributes.
inline bool supportsUserAttributes(const std::string& folder)
{
    const std::string probe = folder + "/.xattr-probe";
    writeFile(probe, "x");
    const bool ok = ::setxattr(probe.c_str(), "user.tarvik.probe", "1", 1, 0) == 0;
    std::remove(probe.c_str());
    return ok;
}

// Sets an environment variable for the scope of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name)) {
            mHad = true;
            mOld = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (mHad)
            ::setenv(mName.c_str(), mOld.c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};

// Whether text has the shape of a pattern where '9' stands for a digit, 'A'
// for an upper-case and 'a' for a lower-case letter; other characters match
// themselves.
inline bool hasShape(const std::string& text, const std::string& shape)
{
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char t = text[i];
        const char s = shape[i];
        const bool ok = s == '9' ? (t >= '0' && t <= '9') : s == 'A' ? (t >= 'A' && t <= 'Z')
                                                          : s == 'a' ? (t >= 'a' && t <= 'z') : t == s;
        if (!ok)
            return false;
    }
    return true;
}

// The banner a debug log writes before its first output.
inline std::string bannerShape()
{
    return "\n" + std::string(80, '-') + "\n>> Log file started at 9999, Aaa, 99, 99:99:99\n\n";
}

// Whether the tests run under ThreadSanitizer, which counts an unlock by a
// thread that does not hold the lock as a fault even where the lock refuses it.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif

// Runs f on another thread and answers its result.
template <typename F>
auto onOtherThread(F f)
{
    return std::async(std::launch::async, f).get();
}

// Milliseconds since a start point, on the steady clock.
inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline TKPath pathOf(const std::string& p) { return TKPath(TKString(p.c_str(), kTKEncodingUTF8)); }

// Points the debug log at a file for one test and back at standard error after.
class DebugLogToFile {
public:
    DebugLogToFile() : mFile(mTmp / "logs/debug.log") { SetDebugLogFile(pathOf(mFile)); }
    ~DebugLogToFile() { SetDebugLogFile(TKPath()); }
    std::string contents() const { return readFile(mFile); }
    const TempFolder& folder() const { return mTmp; }

private:
    TempFolder mTmp;
    std::string mFile;
};
