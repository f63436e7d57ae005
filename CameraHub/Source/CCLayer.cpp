#include "CCLayer.h"

#include "CCBackPlugIn.h"
#include "CCBackPlugInMgr.h"
#include "CCBodyPlugInMgr.h"
#include "CCCameraMgr.h"
#include "CCDebug.h"
#include "CCGuard.h"
#include "TKLogFile.h"
#include "TKTsm.h"
#include "XErr.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>
#include <strings.h>

std::atomic<unsigned int> gCCDebugContext{0};
std::atomic<CCLayerCallbackIF*> CCLayer::sCallback{nullptr};

namespace {
constexpr const char* kSourceFile = "Source/CCLayer";
constexpr unsigned int kContextId = tk_fourcc("CCOR");
constexpr const char* kHandlerName = "CC";

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Cuts the first word off the text: white space before it is skipped, the
// word ends at the next blank, and the text keeps what follows after the
// white space behind the word.
std::string ClipTokenFromString(std::string& text)
{
    std::size_t start = 0;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos)
        end = text.size();
    std::size_t wordEnd = end;
    while (wordEnd > start && IsSpace(text[wordEnd - 1]))
        --wordEnd;
    std::string word = text.substr(start, wordEnd - start);
    std::size_t rest = end;
    while (rest < text.size() && IsSpace(text[rest]))
        ++rest;
    text.erase(0, rest);
    return word;
}

// The leading decimal integer of a word, 0 when it starts with none. A number
// past the int range stays past every channel instead of being cut to its low
// bits.
int LeadingInteger(const std::string& word)
{
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SwitchChannels(int channel, bool on)
{
    const unsigned int slot = gCCDebugContext.load(std::memory_order_relaxed);
    if (channel != 0) {
        SetDebugChannel(slot, static_cast<unsigned int>(channel), on ? 1 : 0);
        return;
    }
    for (unsigned int c = 1; c <= 5; ++c)
        SetDebugChannel(slot, c, on ? 1 : 0);
}

} // namespace

void CCLayer::Init(CCLayerCallbackIF& callback)
{
    CCLayerCallbackIF* expected = nullptr;
    if (!sCallback.compare_exchange_strong(expected, &callback))
        tk_raise(std::logic_error("Multiple calls to CCLayer::Init()."), kSourceFile, __LINE__);
    CreateDebugContext(kContextId);
    gCCDebugContext.store(GetDebugContext(kContextId), std::memory_order_relaxed);
    CCBackPlugInMgr::GetInstance();
    CCBodyPlugInMgr::GetInstance();
    CCCameraMgr::GetInstance();
    TKTsmInstallHandler(kHandlerName, CCTSMHandler);
    if (CCDebugOn(1))
        DebugStream() << "static void CCLayer::Init(CCLayerCallbackIF &)\n";
}

void CCLayer::Exit()
{
    if (sCallback.load() == nullptr)
        tk_raise(std::logic_error("Multiple calls to CCLayer::Exit()."), kSourceFile, __LINE__);
    CCCameraMgr& cameras = CCCameraMgr::GetInstance();
    cameras.ResetCameraCallbacks();
    cameras.DestroyCameras();
    CCBackPlugInMgr::GetInstance().DestroyBackPlugIns();
    CCBodyPlugInMgr::GetInstance().DestroyBodyPlugIns();
    sCallback.store(nullptr);
    if (CCDebugOn(1))
        DebugStream() << "static void CCLayer::Exit()\n";
    CloseDebugContext(kContextId);
    gCCDebugContext.store(0, std::memory_order_relaxed);
    TKTsmRemoveHandler(kHandlerName);
}

CCLayerCallbackIF* CCLayer::GetCallback()
{
    CCLayerCallbackIF* const callback = sCallback.load();
    if (callback == nullptr)
        tk_raise(std::logic_error("CCLayer is not yet initialized"), kSourceFile, __LINE__);
    if (CCDebugOn(1))
        DebugStream() << "static CCLayerCallbackIF *CCLayer::GetCallback()\n";
    return callback;
}

CCCameraMgrIF& CCLayer::GetCameraMgr()
{
    if (CCDebugOn(1))
        DebugStream() << "static CCCameraMgrIF &CCLayer::GetCameraMgr()\n";
    return CCCameraMgr::GetInstance();
}

void CCLayer::DisconnectAndReconnectCurrentBack()
{
    const CCBackPlugInMgr& backs = CCBackPlugInMgr::GetInstance();
    for (UInt32 i = 0; i < backs.GetNumPlugIns(); ++i)
        backs.GetPlugIn(i)->DisconnectAndReconnectCurrentBack();
}

void CCLayer::CCTSMHandler(const char* message)
{
    CCGuarded(kSourceFile, __LINE__, [message] {
        std::string text = message != nullptr ? message : "";
        if (CCDebugOn(0))
            DebugStream() << "static void CCLayer::CCTSMHandler(const char *)" << " " << text.c_str() << "\n";
        if (ClipTokenFromString(text) != "debug")
            return;
        const std::string word = ClipTokenFromString(text);
        const int channel = LeadingInteger(word);
        std::string onOff = channel != 0 ? text : word;
        while (!onOff.empty() && IsSpace(onOff.back()))
            onOff.pop_back();
        if (strcasecmp(onOff.c_str(), "on") == 0)
            SwitchChannels(channel, true);
        else if (strcasecmp(onOff.c_str(), "off") == 0)
            SwitchChannels(channel, false);
        else if (CCDebugOn(0))
            DebugStream() << "Usage: " << "debug" << " [1..5] " << "on" << " | " << "off" << "\n";
    });
}
