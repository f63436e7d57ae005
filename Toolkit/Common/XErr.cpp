#include "XErr.h"

#include "TKLogFile.h"
#include "XDebug.h"

namespace {
constexpr const char* kDefaultMessage = "X runtime error";
}

XErr::XErr() : std::runtime_error(kDefaultMessage) {}
XErr::XErr(const char* message) : std::runtime_error(message ? message : kDefaultMessage) {}
XErr::XErr(const std::string& message) : std::runtime_error(message) {}
XErr::~XErr() = default;

XTKError::XTKError(const char* message, TKError error) : XErr(message), mError(error) {}
XTKError::XTKError(const std::string& message, TKError error) : XErr(message), mError(error) {}
XTKError::~XTKError() = default;

XOSErr::XOSErr(int status) : XErr(), mStatus(status) {}
XOSErr::XOSErr(int status, const char* message) : XErr(message), mStatus(status) {}
XOSErr::~XOSErr() = default;

XMemoryErr::XMemoryErr(int status) : XOSErr(status, "out of heap memory") {}
XMemoryErr::~XMemoryErr() = default;
const char* XMemoryErr::what() const noexcept { return "out of heap memory"; }

XFileErr::XFileErr(int status) : XOSErr(status, "file io error") {}
XFileErr::XFileErr(int status, const char* message) : XOSErr(status, message) {}
XFileErr::~XFileErr() = default;

XFileReadErr::XFileReadErr(int status) : XFileErr(status, "file read error") {}
XFileReadErr::~XFileReadErr() = default;
XFileWriteErr::XFileWriteErr(int status) : XFileErr(status, "file write error") {}
XFileWriteErr::~XFileWriteErr() = default;
XFileCreateErr::XFileCreateErr(int status) : XFileErr(status, "file create error") {}
XFileCreateErr::~XFileCreateErr() = default;
XFileOpenErr::XFileOpenErr(int status) : XFileErr(status, "file open error") {}
XFileOpenErr::~XFileOpenErr() = default;

XResErr::XResErr(int status) : XOSErr(status, "resource error") {}
XResErr::~XResErr() = default;
const char* XResErr::what() const noexcept { return "resource error"; }

XResNotFoundErr::XResNotFoundErr(int status) : XResErr(status) {}
XResNotFoundErr::~XResNotFoundErr() = default;
const char* XResNotFoundErr::what() const noexcept { return "resource not found"; }

XLaunchAppErr::XLaunchAppErr(int status) : XOSErr(status, "launch application error") {}
XLaunchAppErr::~XLaunchAppErr() = default;
const char* XLaunchAppErr::what() const noexcept { return "launch application error"; }

XHardwareFailure::XHardwareFailure() : XErr("hardware failure") {}
XHardwareFailure::~XHardwareFailure() = default;
const char* XHardwareFailure::what() const noexcept { return "hardware failure"; }

XFileFormatErr::XFileFormatErr() : XErr("file format error") {}
XFileFormatErr::~XFileFormatErr() = default;
const char* XFileFormatErr::what() const noexcept { return "file format error"; }

XFileVersionErr::XFileVersionErr(long version) : XErr("file version error"), mVersion(version) {}
XFileVersionErr::~XFileVersionErr() = default;
const char* XFileVersionErr::what() const noexcept { return "file version error"; }

XFuncErr::XFuncErr(const char* function, int code)
    : XErr(std::string("function ") + (function ? function : "") + " failes with error " + std::to_string(code)),
      mFunction(function ? function : ""), mCode(code)
{
}
XFuncErr::~XFuncErr() = default;

XAssertion::XAssertion(const char* condition) : std::logic_error(condition ? condition : "") {}
XAssertion::~XAssertion() = default;

not_implemented::not_implemented() : std::logic_error("not implemented") {}
not_implemented::not_implemented(const std::string& message) : std::logic_error(message) {}
not_implemented::~not_implemented() = default;

not_supported::not_supported() : std::logic_error("not supported") {}
not_supported::~not_supported() = default;

void LogException(const std::exception& exception, const char* file, int line)
{
    DebugStream() << (file ? file : "") << "(" << line << ") : Exception (" << exception.what() << ")\n";
}

void LogException(const std::exception& exception, int number, const char* file, int line)
{
    DebugStream() << (file ? file : "") << "(" << line << ") : Exception (" << exception.what() << "; err=" << number
                  << ")\n";
}

void LogAssertion(const XAssertion& assertion, const char* file, int line)
{
    DebugStream() << (file ? file : "") << "(" << line << ") : Assertion failed (" << assertion.what() << ")\n";
}

void LogCaughtException(const char* file, int line) noexcept
{
    try {
        try {
            throw;
        } catch (const XOSErr& error) {
            LogException(error, error.GetStatus(), file, line);
        } catch (const std::exception& error) {
            LogException(error, file, line);
        } catch (const char* text) {
            LogException(std::runtime_error(text ? text : ""), file, line);
        } catch (...) {
            LogException(std::runtime_error("unknown exception"), file, line);
        }
    } catch (...) {
        // Writing the log failed as well; the boundary must still hold.
    }
}
