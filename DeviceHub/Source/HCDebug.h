// The hardware layer's diagnostics: its debug channels on the 'HCOR' context
// and the base of every object that the text console "HC" can address.
//
// An object joins the console's registry only once it is complete: the most
// derived class calls Register(*this) as the last step of its constructor and
// Unregister(*this) as the first step of its destructor, so a command never
// reaches an object that is half built or half torn down. The HCDebug
// destructor unregisters an object that is still registered, as a safety net.
#pragma once

#include "HCExport.h"
#include "TKList.h"
#include "TKString.h"

#include <atomic>

// The channels of the layer's debug context, in channel order.
enum HCDebugChannel : unsigned int {
    eHCDebugAllways = 0,
    eHCDebugLayer,
    eHCDebugCameraMgr,
    eHCDebugCapture,
    eHCDebugAcquisition,
    eHCDebugCorrection,
    eHCDebugMemoryMgr,
    eHCDebugMemory,
    eHCDebugCamera,
    eHCDebugDownload,
    eHCDebugStorage,
    eHCDebugInfo,
    eHCDebugPerfTimes,
    eHCDebugChannelCount
};

// The slot of the layer's debug context; 0 (the default context) while the
// layer is down.
HC_EXPORT extern std::atomic<unsigned int> gHCDebugContext;

// True when a line on this channel of the layer's context is to be written.
HC_EXPORT bool HCDebugOn(unsigned int channel);

// On channel "Memory": "<file>(<line>): <operation>: this=<address>, <label>=<count>".
HC_EXPORT void HCTraceCount(const char* file, int line, const char* operation, const void* object, const char* label,
                            unsigned int count);

// Logs a broken rule with its source position and throws XAssertion.
#define HC_ASSERT(condition)                                                                                           \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            HCRaiseAssertion(#condition, __FILE__, __LINE__);                                                          \
    } while (false)
[[noreturn]] HC_EXPORT void HCRaiseAssertion(const char* condition, const char* file, int line);
// Logs a broken rule where nothing may be thrown (destructors).
HC_EXPORT void HCLogAssertion(const char* condition, const char* file, int line) noexcept;

class HC_EXPORT HCDebug {
public:
    HCDebug(const TKString& className, const TKString& objectName);
    virtual ~HCDebug() noexcept(false);

    HCDebug(const HCDebug&) = delete;
    HCDebug& operator=(const HCDebug&) = delete;

    const TKString& GetName() const { return mName; }
    const TKString& GetClass() const { return mClass; }
    void SetName(const TKString& name) { mName = name; }

    virtual void Help(const TKList<TKString>& params, int level);
    virtual void Print(const TKList<TKString>& params, int level);
    virtual int DoHandleTSM(const TKList<TKString>& params);

    static void Register(HCDebug& object);
    static void Unregister(HCDebug& object);

    // Number of registered objects (for the layer's own checks and tests).
    static unsigned long RegisteredCount();

    // Writes level tabs and the text as one line when "Info" is on.
    static void PrintLine(int level, const TKString& text);

private:
    TKString mClass;
    TKString mName;
    bool mRegistered = false;
};
