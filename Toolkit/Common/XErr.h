// The exception family of all libraries, and the functions that log an
// exception or a failed assertion with its source location.
//
// Convention: build the exception, log it with LogException or LogAssertion
// and the source file and line, then throw it (tk_raise does all three).
// The classes are exported from the Diagnostic library only, so that their
// type information is one across libraries and `catch` by type works.
#pragma once

#include "TKExport.h"
#include "TKTypes.h"

#include <exception>
#include <stdexcept>
#include <string>

class DIAG_EXPORT XErr : public std::runtime_error {
public:
    XErr();
    explicit XErr(const char* message);
    explicit XErr(const std::string& message);
    ~XErr() override;
};

class DIAG_EXPORT XTKError : public XErr {
public:
    XTKError(const char* message, TKError error);
    XTKError(const std::string& message, TKError error);
    ~XTKError() override;
    TKError GetError() const noexcept { return mError; }

private:
    TKError mError;
};

class DIAG_EXPORT XOSErr : public XErr {
public:
    explicit XOSErr(int status);
    XOSErr(int status, const char* message);
    ~XOSErr() override;
    int GetStatus() const noexcept { return mStatus; }

private:
    int mStatus;
};

class DIAG_EXPORT XMemoryErr : public XOSErr {
public:
    explicit XMemoryErr(int status);
    ~XMemoryErr() override;
    const char* what() const noexcept override;
};

class DIAG_EXPORT XFileErr : public XOSErr {
public:
    explicit XFileErr(int status);
    XFileErr(int status, const char* message);
    ~XFileErr() override;
};

class DIAG_EXPORT XFileReadErr : public XFileErr {
public:
    explicit XFileReadErr(int status);
    ~XFileReadErr() override;
};

class DIAG_EXPORT XFileWriteErr : public XFileErr {
public:
    explicit XFileWriteErr(int status);
    ~XFileWriteErr() override;
};

class DIAG_EXPORT XFileCreateErr : public XFileErr {
public:
    explicit XFileCreateErr(int status);
    ~XFileCreateErr() override;
};

class DIAG_EXPORT XFileOpenErr : public XFileErr {
public:
    explicit XFileOpenErr(int status);
    ~XFileOpenErr() override;
};

class DIAG_EXPORT XResErr : public XOSErr {
public:
    explicit XResErr(int status);
    ~XResErr() override;
    const char* what() const noexcept override;
};

class DIAG_EXPORT XResNotFoundErr : public XResErr {
public:
    explicit XResNotFoundErr(int status);
    ~XResNotFoundErr() override;
    const char* what() const noexcept override;
};

class DIAG_EXPORT XLaunchAppErr : public XOSErr {
public:
    explicit XLaunchAppErr(int status);
    ~XLaunchAppErr() override;
    const char* what() const noexcept override;
};

class DIAG_EXPORT XHardwareFailure : public XErr {
public:
    XHardwareFailure();
    ~XHardwareFailure() override;
    const char* what() const noexcept override;
};

class DIAG_EXPORT XFileFormatErr : public XErr {
public:
    XFileFormatErr();
    ~XFileFormatErr() override;
    const char* what() const noexcept override;
};

class DIAG_EXPORT XFileVersionErr : public XErr {
public:
    explicit XFileVersionErr(long version);
    ~XFileVersionErr() override;
    const char* what() const noexcept override;
    long GetVersion() const noexcept { return mVersion; }

private:
    long mVersion;
};

class DIAG_EXPORT XFuncErr : public XErr {
public:
    XFuncErr(const char* function, int code);
    ~XFuncErr() override;
    const std::string& GetFunction() const noexcept { return mFunction; }
    int GetCode() const noexcept { return mCode; }

private:
    std::string mFunction;
    int mCode;
};

class DIAG_EXPORT XAssertion : public std::logic_error {
public:
    explicit XAssertion(const char* condition);
    ~XAssertion() override;
};

class DIAG_EXPORT not_implemented : public std::logic_error {
public:
    not_implemented();
    explicit not_implemented(const std::string& message);
    ~not_implemented() override;
};

class DIAG_EXPORT not_supported : public std::logic_error {
public:
    not_supported();
    ~not_supported() override;
};

// Writes "<file>(<line>) : Exception (<what>)" to the debug log.
DIAG_EXPORT void LogException(const std::exception& exception, const char* file, int line);
// The same with "; err=<number>" after the text; the number is written as an
// int, so a printable four-character value shows its code first.
DIAG_EXPORT void LogException(const std::exception& exception, int number, const char* file, int line);
// Writes "<file>(<line>) : Assertion failed (<condition>)" to the debug log.
DIAG_EXPORT void LogAssertion(const XAssertion& assertion, const char* file, int line);
// For a boundary that stops an exception (a C entry point, a callback
// thread, a destructor): logs the exception being handled as LogException
// does, an XOSErr with its status, a thrown text or anything else with a text
// of its own. Call only from inside a catch block.
DIAG_EXPORT void LogCaughtException(const char* file, int line) noexcept;

// Logs an exception with its source location and throws it.
template <typename E>
[[noreturn]] void tk_raise(const E& exception, const char* file, int line)
{
    LogException(exception, file, line);
    throw exception;
}

// Logs a failed assertion with its source location and throws it.
[[noreturn]] inline void tk_raise_assertion(const char* condition, const char* file, int line)
{
    const XAssertion assertion(condition);
    LogAssertion(assertion, file, line);
    throw assertion;
}

// Checks a condition; on failure logs and throws an XAssertion whose text is
// the condition's source text. `file` is the caller's source file name.
#define TK_ASSERT(condition, file)                                                                                     \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            tk_raise_assertion(#condition, file, __LINE__);                                                            \
    } while (false)
