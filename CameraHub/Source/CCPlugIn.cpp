#include "CCPlugIn.h"

#include "CCDebug.h"
#include "TKLogFile.h"
#include "TKPlugin.h"
#include "XErr.h"

#include <array>

namespace {
constexpr const char* kSourceFile = "Source/CCPlugIn";
}

CCPlugIn::CCPlugIn(std::unique_ptr<TKPlugin> bundle) : mBundle(std::move(bundle))
{
    if (mBundle)
        mPathText = mBundle->GetPath().GetFilePath();
    std::vector<std::string> missing;
    Bind(mEntries.GetSupportedDataVersion, "GetSupportedDataVersion", true, missing);
    Bind(mEntries.HasData, "HasData", true, missing);
    Bind(mEntries.SetData, "SetData", true, missing);
    Bind(mEntries.GetData, "GetData", true, missing);
    Bind(mEntries.Exit, "Exit", true, missing);
    Bind(mEntries.Capture, "Capture", true, missing);
    Bind(mEntries.DeleteData, "DeleteData", false, missing);
    RefuseIfMissing(missing, "CCPlugIn::CCPlugIn(TKPlugin *)", "Incomplete PlugIn", kSourceFile);
}

CCPlugIn::CCPlugIn(const CommonEntries& builtIn) : mEntries(builtIn) {}

CCPlugIn::~CCPlugIn()
{
    if (mEntries.Exit)
        mEntries.Exit();
    mBundle.reset();
}

void CCPlugIn::RefuseIfMissing(const std::vector<std::string>& missing, const char* function, const char* message,
                               const char* file) const
{
    if (missing.empty())
        return;
    if (CCDebugOn(0)) {
        std::string names;
        for (const std::string& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        DebugStream() << function << " \"" << mPathText << "\" lacks " << names.c_str() << "\n";
    }
    tk_raise(std::logic_error(message), file, __LINE__);
}

void* CCPlugIn::Resolve(const char* name) const { return mBundle ? mBundle->Resolve(name) : nullptr; }

TKStatus CCPlugIn::Request(PIDataFn entry, QVPHandle handle, TKType id, TKType subId, UInt64 index, void* data,
                           UInt64 length)
{
    QVPData record = QVPRecord(id, subId, data, data != nullptr ? length : 0, index);
    return entry(handle, &record, nullptr, nullptr);
}

TKStatus CCPlugIn::RequestGet(QVPHandle handle, TKType id, TKType subId, UInt64 index, void* data,
                              UInt64 length) const
{
    return Request(mEntries.GetData, handle, id, subId, index, data, length);
}

TKStatus CCPlugIn::RequestSet(QVPHandle handle, TKType id, TKType subId, UInt64 index, void* data,
                              UInt64 length) const
{
    return Request(mEntries.SetData, handle, id, subId, index, data, length);
}

UInt32 CCPlugIn::GetSupportedDataVersion(QVPHandle handle, TKType id, TKType subId) const
{
    return mEntries.GetSupportedDataVersion(handle, id, subId);
}

bool CCPlugIn::HasData(QVPHandle handle, TKType id, TKType subId) const { return mEntries.HasData(handle, id, subId); }

TKStatus CCPlugIn::SetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user) const
{
    return mEntries.SetData(handle, data, progress, user);
}

TKStatus CCPlugIn::GetData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user) const
{
    return mEntries.GetData(handle, data, progress, user);
}

TKStatus CCPlugIn::DeleteData(QVPHandle handle, QVPData* data, QVPProgress* progress, void* user) const
{
    return mEntries.DeleteData ? mEntries.DeleteData(handle, data, progress, user) : eQVP_NoError;
}

TKStatus CCPlugIn::Capture(QVPHandle handle, UInt32 value) const { return mEntries.Capture(handle, value); }

bool CCPlugIn::GetPlugInType(UInt32* type, UInt32 index) const
{
    TKType answer = 0;
    if (GetRecord(nullptr, CCData::kPlugInType.id, CCData::kPlugInType.sub, answer, index) != eQVP_NoError)
        return false;
    *type = answer;
    return true;
}

UInt32 CCPlugIn::GetNumPlugInTypes() const
{
    UInt32 count = 0;
    if (GetRecord(nullptr, CCData::kNumPlugInTypes.id, CCData::kNumPlugInTypes.sub, count) == eQVP_NoError)
        return count;
    UInt32 type = 0;
    return GetPlugInType(&type, 0) ? 1 : 0;
}

bool CCPlugIn::GetPlugInName(TKString& name, UInt32 index) const
{
    return GetString(nullptr, CCData::kPlugInName, name, index) == eQVP_NoError;
}

TKStatus CCPlugIn::Send(QVPHandle handle, CCCommand command, UInt64 index) const
{
    return RequestSet(handle, command.id, command.sub, index, nullptr, 0);
}

TKStatus CCPlugIn::GetString(QVPHandle handle, CCDataItem<PIString> item, TKString& text, UInt64 index) const
{
    PIString answer{};
    const TKStatus status = GetRecord(handle, item.id, item.sub, answer, index);
    if (status == eQVP_NoError)
        text = CCStringFromPI(answer);
    return status;
}

TKStatus CCPlugIn::GetBodyMetaData(QVPHandle handle, CCBodyMetaData* meta, UInt64 imageID) const
{
    PIBodyMetaData wire{};
    const TKStatus status = GetRecord(handle, eBodyMetaDataTag, 0, wire, imageID);
    if (status == eQVP_NoError)
        CCCopyBodyMetaData(wire, *meta);
    return status;
}

TKStatus CCPlugIn::GetFocusMode(QVPHandle handle, UInt32* mode) const
{
    UInt32 answer = *mode;
    const TKStatus status = Get(handle, CCData::kFocusMode, &answer);
    if (answer <= 2)
        *mode = answer;
    return status;
}

TKStatus CCPlugIn::SetFocusMode(QVPHandle handle, UInt32 mode) const
{
    return Set(handle, CCData::kFocusMode, mode <= 2 ? mode : 0u);
}

TKStatus CCPlugIn::GetFocusStatus(QVPHandle handle, UInt32* status) const
{
    UInt32 answer = *status;
    const TKStatus result = Get(handle, CCData::kFocusStatus, &answer);
    if (answer <= 6)
        *status = answer;
    return result;
}

TKStatus CCPlugIn::GetShutterCounter(QVPHandle handle, UInt32* released, UInt32* serviceAt, UInt32* rated) const
{
    std::array<UInt32, 3> counters{};
    const TKStatus status = GetRecord(handle, eShutterTag, eShutterCounterSubTag, counters);
    if (status == eQVP_NoError) {
        *released = counters[0];
        *serviceAt = counters[1];
        *rated = counters[2];
    }
    return status;
}

TKStatus CCPlugIn::SetDistanceMove(QVPHandle handle, SInt32 direction) const
{
    if (direction < -1 || direction > 1)
        return eQVP_BadParameter;
    return Set(handle, CCData::kDistanceMove, direction);
}

TKStatus CCPlugIn::SetDistanceSteps(QVPHandle handle, UInt32 step) const
{
    if (step < 1 || step > 4)
        return eQVP_BadParameter;
    return Set(handle, CCData::kDistanceSteps, step);
}
