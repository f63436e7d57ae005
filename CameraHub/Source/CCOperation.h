// The operation texts of the camera and the one error convention every
// camera operation follows. An operation's text is its full declaration
// ("virtual UInt32 CCCamera::GetBackStatus() const"); it starts the
// operation's log lines and is the message of its XTKError. Texts are built
// only when a line is written or an error raised.
#pragma once

#include "QVPData.h"

#include <string>
#include <string_view>

struct CCOp {
    std::string_view result;
    std::string_view prefix; // the name, or its part before a property's name part
    std::string_view part;   // a property's name part, or empty
    std::string_view suffix; // the name's part after it
    std::string_view arguments;
    bool isConst;
    bool isVirtual;

    std::string Text() const;
};

// An operation of CCCameraIF: "virtual <result> CCCamera::<name>(<arguments>)[ const]".
constexpr CCOp CCCameraOp(std::string_view result, std::string_view name, std::string_view arguments, bool isConst)
{
    return CCOp{result, name, {}, {}, arguments, isConst, true};
}

// The same operation for one property: prefix + name part + suffix.
constexpr CCOp CCPropertyOp(const CCOp& pattern, std::string_view part)
{
    return CCOp{pattern.result, pattern.prefix, part, pattern.suffix, pattern.arguments, pattern.isConst,
                pattern.isVirtual};
}

enum class CCSide { kBack, kBody };

// 1000, 1002 and 1013: the plug-in does not know or does not do it.
constexpr bool CCIsNotImplemented(TKStatus status)
{
    return status == eQVP_UnknownTag || status == eQVP_UnknownSubTag || status == eQVP_NotImplemented;
}

// Writes the operation text and ": " to channel `channel`, then logs and
// throws CCBackNotAvailable_Error or CCBodyNotAvailable_Error.
[[noreturn]] void CCRaiseNotAvailable(const CCOp& op, CCSide side, unsigned int channel = 0);
// Writes "<text> with status <s>" to channel 0, then logs and throws
// not_implemented for 1000, 1002 and 1013, else XTKError ('CAPL', s).
[[noreturn]] void CCRaiseStatus(const CCOp& op, TKStatus status);
// Nothing for 0; 1006 as std::out_of_range with the operation text after the
// status line; any other status as CCRaiseStatus.
void CCRaiseStatusOrRange(const CCOp& op, TKStatus status);
// Logs and throws XTKError ('CAPL', s) with the operation text, whatever s
// is, 1000, 1002 and 1013 included.
[[noreturn]] void CCRaiseError(const CCOp& op, TKStatus status);
// The same after "<text><line><s>" on channel 0 (line: " with back status ").
[[noreturn]] void CCRaiseAnyStatus(const CCOp& op, const char* line, TKStatus status);
// The same with -50 after "<text><line>" (line: " buffer == NULL").
[[noreturn]] void CCRaiseBadParameter(const CCOp& op, const char* line);
// "<text><line><s>" on a channel.
void CCLogStatus(const CCOp& op, const char* line, TKStatus status, unsigned int channel = 0);
// "<text><line>" on a channel.
void CCLogLine(const CCOp& op, const char* line, unsigned int channel = 0);
// "<text><line>" without a line end, on channel 0.
void CCLogText(const CCOp& op, const std::string& line);
