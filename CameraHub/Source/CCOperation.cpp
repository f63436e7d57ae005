#include "CCOperation.h"

#include "CCDebug.h"
#include "CCErrors.h"
#include "TKLogFile.h"
#include "XErr.h"

namespace {
constexpr const char* kSourceFile = "Source/CCCamera";
constexpr TKType kErrorDomain = tk_fourcc("CAPL");
} // namespace

std::string CCOp::Text() const
{
    std::string text;
    if (isVirtual)
        text += "virtual ";
    text.append(result).append(" CCCamera::").append(prefix).append(part).append(suffix);
    text.append("(").append(arguments).append(")");
    if (isConst)
        text += " const";
    return text;
}

void CCRaiseNotAvailable(const CCOp& op, CCSide side, unsigned int channel)
{
    if (CCDebugOn(channel))
        DebugStream() << op.Text().c_str() << ": ";
    if (side == CCSide::kBack)
        tk_raise(CCBackNotAvailable_Error(), kSourceFile, __LINE__);
    tk_raise(CCBodyNotAvailable_Error(), kSourceFile, __LINE__);
}

void CCRaiseStatus(const CCOp& op, TKStatus status)
{
    CCLogStatus(op, " with status ", status);
    if (CCIsNotImplemented(status))
        tk_raise(not_implemented("not_implemented"), kSourceFile, __LINE__);
    CCRaiseError(op, status);
}

void CCRaiseStatusOrRange(const CCOp& op, TKStatus status)
{
    if (status == eQVP_NoError)
        return;
    if (status == eQVP_OutOfRange) {
        CCLogStatus(op, " with status ", status);
        tk_raise(std::out_of_range(op.Text()), kSourceFile, __LINE__);
    }
    CCRaiseStatus(op, status);
}

void CCRaiseError(const CCOp& op, TKStatus status)
{
    tk_raise(XTKError(op.Text(), TKError(kErrorDomain, status)), kSourceFile, __LINE__);
}

void CCRaiseAnyStatus(const CCOp& op, const char* line, TKStatus status)
{
    CCLogStatus(op, line, status);
    CCRaiseError(op, status);
}

void CCRaiseBadParameter(const CCOp& op, const char* line)
{
    CCLogLine(op, line);
    CCRaiseError(op, eQVP_BadParameter);
}

void CCLogStatus(const CCOp& op, const char* line, TKStatus status, unsigned int channel)
{
    if (CCDebugOn(channel))
        DebugStream() << op.Text().c_str() << line << static_cast<long long>(status) << "\n";
}

void CCLogLine(const CCOp& op, const char* line, unsigned int channel)
{
    if (CCDebugOn(channel))
        DebugStream() << op.Text().c_str() << line << "\n";
}

void CCLogText(const CCOp& op, const std::string& line)
{
    if (CCDebugOn(0))
        DebugStream() << op.Text().c_str() << line.c_str();
}
