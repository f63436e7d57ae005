#include "HCDebug.h"

#include "HCLayer.h"

#include "TKCriticalSection.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "TKTsm.h"
#include "XErr.h"

#include <cstdio>
#include <cstdlib>
#include <string>

bool HCDebugOn(unsigned int channel)
{
    return tk_debug_on(HCLayer::sDebugContext.load(std::memory_order_relaxed), channel);
}

void HCLogLine(unsigned int channel, const char* text)
{
    if (HCDebugOn(channel))
        DebugStream() << text << "\n";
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

const char* const kHCDebugChannelNames[eHCDebugChannelCount] = {"Allways", "Layer", "CameraMgr", "Capture",
    "Acquisition", "Correction", "MemoryMgr", "Memory", "Camera", "Download", "Storage", "Info", "PerfTimes"};

namespace {

constexpr const char* kHandlerName = "HC";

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

bool infoOn() { return HCDebugOn(eHCDebugInfo); }

// The level word of a channel, read directly (channel 0 included).
int channelLevel(unsigned context, unsigned channel)
{
    return gDBGLEVELFLAGS[((context & 63u) << 5) + (channel & 31u)].load(std::memory_order_relaxed);
}

std::string addressText(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

// Reads a target the way "%p" reads a pointer; 0 when nothing is readable
// or the text is too long to be read whole.
const void* targetAddress(const TKString& target)
{
    constexpr unsigned long kMaxTarget = 254;
    if (target.GetLength() > kMaxTarget)
        return nullptr;
    void* address = nullptr;
    if (std::sscanf(target.GetCString(), "%p", &address) != 1)
        return nullptr;
    return address;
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

const TKList<HCDebug::Global>& HCDebug::sGlobals()
{
    static const TKList<Global>* const sTable = [] {
        auto* table = new TKList<Global>;
        table->Append(Global{"Print", "Print                      - print layer info", &HCDebug::GlobalPrint});
        table->Append(Global{"?", "?                          - prints help to TSM commands", &HCDebug::GlobalHelp});
        table->Append(Global{
            "Debug", "Debug [<channel>] [on|off] - switch debug channel on/off, prints state", &HCDebug::GlobalDebug});
        return table;
    }();
    return *sTable;
}

const TKList<HCDebug::Command<HCDebug>>& HCDebug::sCommands()
{
    static const TKList<Command<HCDebug>>* const sTable = [] {
        auto* table = new TKList<Command<HCDebug>>;
        table->Append(Command<HCDebug>{"Print", "Print - prints member vars", &HCDebug::Print});
        table->Append(Command<HCDebug>{"?", "?     - prints help to TSM commands", &HCDebug::Help});
        return table;
    }();
    return *sTable;
}

void HCDebug::Register(HCDebug& object)
{
    Registry& r = registry();
    TKCriticalSectionAutoBlock block(r.lock);
    if (object.mRegistered)
        return;
    if (r.instances.Count() == 0)
        TKTsmInstallHandler(kHandlerName, &HCDebug::HandleTSM);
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
            if (r.instances.Count() == 0)
                TKTsmRemoveHandler(kHandlerName);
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
    if (!infoOn())
        return;
    TKString line(level > 0 ? TKString('\t', static_cast<unsigned long>(level)) : TKString());
    line += text;
    line += '\n';
    DebugStream() << line;
}

void HCDebug::Help(const TKList<TKString>&, int level)
{
    if (!infoOn())
        return;
    PrintLine(level + 1, "HCDebug:");
    const TKList<Command<HCDebug>>& table = sCommands();
    for (std::uint64_t i = 0; i < table.Count(); ++i) {
        TKString line("HC ");
        line += mClass;
        line += '|';
        line += mName;
        line += "|* ";
        line += table.Get(i)->mHelp;
        PrintLine(level + 1, line);
    }
}

void HCDebug::Print(const TKList<TKString>&, int level)
{
    TKString text("HCDebug@");
    text += addressText(this).c_str();
    text += "={mClass=\"";
    text += mClass;
    text += "\",mName=\"";
    text += mName;
    text += "\",}";
    PrintLine(level, text);
}

int HCDebug::DoHandleTSM(const TKList<TKString>& params) { return FindCommand(params, sCommands()); }

void HCDebug::String2List(const char* text, TKList<TKString>& tokens)
{
    if (text == nullptr)
        HCRaiseAssertion("iString", __FILE__, __LINE__);
    bool escape = false;
    bool single = false;
    bool quoted = false;
    std::string token;
    const auto flush = [&] {
        if (!token.empty())
            tokens.Append(TKString(token.c_str()));
        token.clear();
    };
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        if (escape) {
            escape = false;
            token += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        } else if (c == ' ' || c == '\t') {
            if (single || quoted)
                token += c;
            else
                flush();
        } else if (c == '"') {
            if (single)
                token += c;
            else
                quoted = !quoted;
        } else if (c == '\'') {
            single = !single;
        } else if (c == '\\') {
            if (single || quoted)
                token += c;
            else
                escape = true;
        } else {
            token += c;
        }
    }
    flush();
}

void HCDebug::List2CmdParams(const TKList<TKString>& tokens, TKString& command, TKList<TKString>& params)
{
    params = tokens;
    if (params.Count() == 0) {
        command.Clear();
        return;
    }
    command = *params.Get(0);
    params.Delete(0);
}

TKString HCDebug::String2NamedInteger(const TKString& text, TKString& name, unsigned& value)
{
    const std::string all(text.GetCString());
    const std::size_t comma = all.find(',');
    const std::string item = all.substr(0, comma);
    const std::string rest = comma == std::string::npos ? std::string() : all.substr(comma + 1);
    const std::size_t equals = item.find('=');
    const std::string namePart = equals == std::string::npos ? std::string() : item.substr(0, equals);
    const std::string numberPart = equals == std::string::npos ? item : item.substr(equals + 1);
    if (!namePart.empty())
        name = TKString(namePart.c_str());
    char* end = nullptr;
    const long number = std::strtol(numberPart.c_str(), &end, 0);
    if (end != numberPart.c_str())
        value = static_cast<unsigned>(static_cast<unsigned long>(number) & 0xffffffffu);
    return TKString(rest.c_str());
}

void HCDebug::String2NamedIntegerParams(const TKString& text, TKString names[], unsigned values[], unsigned& count)
{
    const unsigned capacity = count;
    unsigned read = 0;
    TKString rest = text;
    while (!rest.IsEmpty()) {
        TKString scratchName;
        unsigned scratchValue = 0;
        const bool fits = read < capacity;
        rest = String2NamedInteger(rest, fits ? names[read] : scratchName, fits ? values[read] : scratchValue);
        ++read;
    }
    count = read;
}

int HCDebug::GlobalFindCommand(const TKString& command, const TKList<TKString>& params)
{
    const TKList<Global>& table = sGlobals();
    for (std::uint64_t i = 0; i < table.Count(); ++i) {
        const Global* theGlobal = table.Get(i);
        if (theGlobal == nullptr)
            HCRaiseAssertion("theGlobal", __FILE__, __LINE__);
        if (theGlobal->mCommand.Compare(command, true) == 0) {
            theGlobal->mFunction(params);
            return 1;
        }
    }
    return 0;
}

void HCDebug::GlobalHelp(const TKList<TKString>&)
{
    if (!infoOn())
        return;
    PrintLine(0, "HC:");
    const TKList<Global>& table = sGlobals();
    for (std::uint64_t i = 0; i < table.Count(); ++i) {
        TKString line("HC ");
        line += table.Get(i)->mHelp;
        PrintLine(1, line);
    }
}

void HCDebug::GlobalPrint(const TKList<TKString>&) { }

void HCDebug::GlobalDebug(const TKList<TKString>& params)
{
    constexpr int kNone = -1;
    int channel = kNone;
    int request = kNone; // 1 on, 0 off
    for (std::uint64_t i = 0; i < params.Count(); ++i) {
        const TKString& token = *params.Get(i);
        if (token.Compare("on", true) == 0) {
            request = 1;
            continue;
        }
        if (token.Compare("off", true) == 0) {
            request = 0;
            continue;
        }
        if (token == TKString("0")) {
            channel = 0;
            continue;
        }
        const int number = token.GetIntValue();
        if (number >= 1 && number < int(eHCDebugChannelCount)) {
            channel = number;
            continue;
        }
        int named = kNone;
        for (unsigned c = 0; c < eHCDebugChannelCount; ++c)
            if (token.Compare(kHCDebugChannelNames[c], true) == 0)
                named = int(c);
        if (named != kNone) {
            channel = named;
            continue;
        }
        if (channel == kNone) {
            GlobalHelp(params);
            return;
        }
        // After a channel, any other token selects its number: 0 for text,
        // nothing at all for a number outside the channels.
        if (number != 0)
            return;
        channel = 0;
    }
    const unsigned context = HCLayer::sDebugContext.load(std::memory_order_relaxed);
    const unsigned first = channel == kNone ? 0u : unsigned(channel);
    const unsigned last = channel == kNone ? eHCDebugChannelCount - 1 : unsigned(channel);
    for (unsigned c = first; c <= last; ++c) {
        if (request != kNone)
            SetDebugChannel(context, c, request);
        if (!infoOn())
            continue;
        char text[128];
        std::snprintf(text, sizeof text, "Debug-Channel[%u]=%d - %s\n", c, channelLevel(context, c) != 0 ? 1 : 0,
            kHCDebugChannelNames[c]);
        DebugStream() << text;
    }
}

void HCDebug::HandleTSM(const char* message)
{
    Registry& r = registry();
    TKCriticalSectionAutoBlock block(r.lock);
    TKString command;
    TKList<TKString> params;
    if (message != nullptr && *message != '\0') {
        TKList<TKString> tokens;
        String2List(message, tokens);
        List2CmdParams(tokens, command, params);
    }
    if (command.IsEmpty()) {
        GlobalHelp(params);
        return;
    }
    if (GlobalFindCommand(command, params) != 0)
        return;

    const void* const address = targetAddress(command);
    bool addressed = false;
    for (std::uint64_t i = 0; i < r.instances.Count(); ++i) {
        HCDebug* const* d = r.instances.Get(i);
        if (d == nullptr || *d == nullptr)
            HCRaiseAssertion("*d", __FILE__, __LINE__);
        HCDebug& object = **d;
        const bool match = address != nullptr
            ? static_cast<const void*>(&object) == address
            : (command == TKString("*") || object.mClass.Compare(command, true) == 0
                  || object.mName.Compare(command, true) == 0);
        if (!match)
            continue;
        addressed = true;
        if (object.DoHandleTSM(params) == 0)
            object.Help(TKList<TKString>(), 0);
    }
    if (!addressed)
        GlobalHelp(params);
}
