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
#include "HCRecords.h"
#include "TKList.h"
#include "TKString.h"

#include <atomic>
#include <cstdint>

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

// True when a line on this channel of the layer's context is to be written.
HC_EXPORT bool HCDebugOn(unsigned int channel);

// Writes the text as one line on the channel of the layer's context when it
// is on.
HC_EXPORT void HCLogLine(unsigned int channel, const char* text);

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

class PunktDefektVektor;
class SpaltenDefektVektor;
class ZeilenDefektVektor;
class DoppelSpaltenDefektVektor;
class CBlemishPixel2;

// The channel names, in channel order ("Allways" is spelt so).
HC_EXPORT extern const char* const kHCDebugChannelNames[eHCDebugChannelCount];

class HC_EXPORT HCDebug {
public:
    // One global console command.
    struct Global {
        TKString mCommand;
        TKString mHelp;
        void (*mFunction)(const TKList<TKString>& params);
    };

    // One entry of a class's command table.
    template <class T>
    struct Command {
        TKString mCommand;
        TKString mHelp;
        void (T::*mMethod)(const TKList<TKString>& params, int level);
    };

    HCDebug(const TKString& className, const TKString& objectName);
    virtual ~HCDebug() noexcept(false);

    HCDebug(const HCDebug&) = delete;
    HCDebug& operator=(const HCDebug&) = delete;

    const TKString& GetName() const { return mName; }
    const TKString& GetClass() const { return mClass; }
    void SetName(const TKString& name) { mName = name; }

    virtual void Help(const TKList<TKString>& params, int level);
    virtual void Print(const TKList<TKString>& params, int level);
    // Runs one object command (command word first); non-zero when it ran.
    virtual int DoHandleTSM(const TKList<TKString>& params);

    // Runs the first entry of the table whose word matches the command word
    // (case ignored) on this object with the arguments and level 0.
    template <class T>
    int FindCommand(const TKList<TKString>& params, const TKList<Command<T>>& table)
    {
        TKString command;
        TKList<TKString> arguments;
        List2CmdParams(params, command, arguments);
        if (command.IsEmpty())
            return 0;
        for (std::uint64_t i = 0; i < table.Count(); ++i) {
            const Command<T>* theCommand = table.Get(i);
            if (theCommand == nullptr)
                HCRaiseAssertion("theCommand", __FILE__, __LINE__);
            if (theCommand->mCommand.Compare(command, true) == 0) {
                T& object = dynamic_cast<T&>(*this);
                (object.*(theCommand->mMethod))(arguments, 0);
                return 1;
            }
        }
        return 0;
    }

    // The console's text-message handler "HC".
    static void HandleTSM(const char* message);
    static void Register(HCDebug& object);
    static void Unregister(HCDebug& object);

    static int GlobalFindCommand(const TKString& command, const TKList<TKString>& params);
    static void GlobalHelp(const TKList<TKString>& params);
    static void GlobalPrint(const TKList<TKString>& params);
    static void GlobalDebug(const TKList<TKString>& params);

    // Splits a text into tokens: blanks and tabs separate, quotes group,
    // a backslash escapes outside quotes.
    static void String2List(const char* text, TKList<TKString>& tokens);
    static void List2CmdParams(const TKList<TKString>& tokens, TKString& command, TKList<TKString>& params);
    // Reads "name=number" up to the first comma; answers the rest after it.
    static TKString String2NamedInteger(const TKString& text, TKString& name, unsigned& value);
    static void String2NamedIntegerParams(const TKString& text, TKString names[], unsigned values[], unsigned& count);

    // The record printers: the record under the given name at the given
    // level, in the console's layout, on the "Info" channel.
    static void PrintStruct(const char* name, const PunktDefektVektor* vector, int level);
    static void PrintStruct(const char* name, const SpaltenDefektVektor* vector, int level);
    static void PrintStruct(const char* name, const ZeilenDefektVektor* vector, int level);
    static void PrintStruct(const char* name, const DoppelSpaltenDefektVektor* vector, int level);
    static void PrintStruct(const char* name, const CBlemishPixel2& defects, int level);
    static void PrintStruct(const char* name, const HCPos& pos, int level);
    static void PrintStruct(const char* name, const HCRect& rect, int level);
    static void PrintStruct(const char* name, const HCVersionInfo& info, int level);
    static void PrintStruct(const char* name, const HCVersion& version, int level);
    static void PrintStruct(const char* name, const HCBodyMetaData_v1& body, int level);
    static void PrintStruct(const char* name, const TKURat32_t& fraction, int level);
    static void PrintStruct(const char* name, const HCImageMetaData_v1& meta, int level);
    static void PrintStruct(const char* name, const HCDim& dim, int level);
    static void PrintStruct(const char* name, const HCImageDim& dim, int level);
    static void PrintStruct(const char* name, const HCImageInfo_v1& info, int level);
    static void PrintStruct(const char* name, const HCBuffer& buffer, int level);
    static void PrintStruct(const char* name, const HCRawImage_v1& image, int level);
    static void PrintStruct(const char* name, const HCShaderImageInfo& info, int level);
    static void PrintStruct(const char* name, const HCBlackShadingValue& value, int type, int level);
    static void PrintStruct(const char* name, const HCBlackShadingEntry& entry, int level);
    static void PrintStruct(const char* name, const HCShaderInfo_v1& info, int level);
    static void PrintStruct(const char* name, const HCImageContext_v1& context, int level);

    // Number of registered objects.
    static unsigned long RegisteredCount();

    // Writes level tabs and the text as one line when "Info" is on.
    static void PrintLine(int level, const TKString& text);

private:
    static const TKList<Global>& sGlobals();
    static const TKList<Command<HCDebug>>& sCommands();

    TKString mClass;
    TKString mName;
    bool mRegistered = false;
};
