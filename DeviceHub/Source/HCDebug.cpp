#include "HCDebug.h"

#include "TKCriticalSection.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

#include <cstdio>

std::atomic<unsigned int> gHCDebugContext{0};

bool HCDebugOn(unsigned int channel)
{
    return tk_debug_on(gHCDebugContext.load(std::memory_order_relaxed), channel);
}

void HCTraceCount(const char* file, int line, const char* operation, const void* object, const char* label,
                  unsigned int count)
{
    if (!HCDebugOn(eHCDebugMemory))
        return;
    char text[512];
    std::snprintf(text, sizeof text, "%s(%d): %s: this=%p, %s=%u\n", file, line, operation, object, label, count);
    DebugStream() << text;
}

void HCRaiseAssertion(const char* condition, const char* file, int line)
{
    tk_raise_assertion(condition, file, line);
}

void HCLogAssertion(const char* condition, const char* file, int line) noexcept
{
    try {
        LogAssertion(XAssertion(condition), file, line);
    } catch (...) {
        // Logging must never end a destructor.
    }
}

namespace {

// The registry of living debug objects and its lock. Both live for the whole
// process, so objects destroyed during static destruction still find them.
struct Registry {
    TKDbgCriticalSection lock;
    TKList<HCDebug*> instances;
};

Registry& registry()
{
    static Registry* const sRegistry = new Registry;
    return *sRegistry;
}

} // namespace

HCDebug::HCDebug(const TKString& className, const TKString& objectName)
    : mClass(className)
    , mName(objectName)
{
}

HCDebug::~HCDebug() noexcept(false)
{
    if (mRegistered) {
        try {
            Unregister(*this);
        } catch (...) {
            // Already logged by the assertion.
        }
    }
}

void HCDebug::Register(HCDebug& object)
{
    Registry& r = registry();
    TKCriticalSectionAutoBlock block(r.lock);
    if (object.mRegistered)
        return;
    r.instances.Append(&object);
    object.mRegistered = true;
}

void HCDebug::Unregister(HCDebug& object)
{
    Registry& r = registry();
    TKCriticalSectionAutoBlock block(r.lock);
    const std::uint64_t count = r.instances.Count();
    for (std::uint64_t i = 0; i < count; ++i) {
        HCDebug* const* entry = r.instances.Get(i);
        if (entry == nullptr || *entry == nullptr)
            HCRaiseAssertion("theDebug = *d", __FILE__, __LINE__);
        if (*entry == &object) {
            r.instances.Delete(i);
            object.mRegistered = false;
            return;
        }
    }
    HCRaiseAssertion("theDebug", __FILE__, __LINE__);
}

unsigned long HCDebug::RegisteredCount()
{
    Registry& r = registry();
    TKCriticalSectionAutoBlock block(r.lock);
    return static_cast<unsigned long>(r.instances.Count());
}

void HCDebug::PrintLine(int level, const TKString& text)
{
    if (!HCDebugOn(eHCDebugInfo))
        return;
    TKString line(level > 0 ? TKString('\t', static_cast<unsigned long>(level)) : TKString());
    line += text;
    line += '\n';
    DebugStream() << line;
}

void HCDebug::Help(const TKList<TKString>&, int)
{
}

void HCDebug::Print(const TKList<TKString>&, int level)
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    TKString text("HCDebug@");
    text += address;
    text += "={mClass=\"";
    text += mClass;
    text += "\",mName=\"";
    text += mName;
    text += "\",}";
    PrintLine(level, text);
}

int HCDebug::DoHandleTSM(const TKList<TKString>&)
{
    return 0;
}
