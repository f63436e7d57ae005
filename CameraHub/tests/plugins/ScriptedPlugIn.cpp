#include "ScriptedPlugIn.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

TKType CodeOf(const std::string& text)
{
    char code[5] = {' ', ' ', ' ', ' ', '\0'};
    std::memcpy(code, text.data(), text.size() < 4 ? text.size() : 4);
    return tk_fourcc(code);
}

// The folder of this module's code.
std::string ModuleFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&Plugin), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

ScriptedPlugIn::ScriptedPlugIn(std::vector<TestType> defaultTypes) : mTypes(std::move(defaultTypes)) {}

void ScriptedPlugIn::ReadConfiguration()
{
    std::ifstream in(ModuleFolder() + "/TestPlugIn.conf");
    std::vector<TestType> types;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "type") {
            std::string code;
            words >> code;
            std::string name;
            std::getline(words >> std::ws, name);
            types.push_back({code == "0" ? 0 : CodeOf(code), name});
        } else if (key == "attach") {
            std::string guid;
            words >> guid;
            mAttachAtInit.push_back(std::stoull(guid, nullptr, 0));
        } else if (key == "probe") {
            std::string code;
            words >> code;
            mEntryAnswers["BodyProbe"] = CodeOf(code);
        } else if (key == "card") {
            std::string id;
            while (words >> id)
                mCard.push_back(std::stoull(id, nullptr, 0));
        } else if (key == "no-ntyp") {
            mAnswerNumTypes = false;
        }
    }
    if (!types.empty())
        mTypes = types;
}

bool ScriptedPlugIn::IsPlugInLevel(const QVPData& data)
{
    return data.tagID == ePlugInTypeTag || data.tagID == eNumPlugInTypesTag || data.tagID == ePlugInNameTag ||
           data.subTagID == eDescByValueSubTag;
}

bool ScriptedPlugIn::Knows(TKType id, TKType subId) const
{
    for (const auto& [key, value] : mAnswers)
        if (std::get<0>(key) == id && std::get<1>(key) == subId)
            return true;
    return false;
}

TKStatus ScriptedPlugIn::Unknown(TKType id) const
{
    for (const auto& [key, value] : mAnswers)
        if (std::get<0>(key) == id)
            return eQVP_UnknownSubTag;
    return eQVP_UnknownTag;
}

void ScriptedPlugIn::Log(const char* entry, QVPHandle handle, const QVPData* data)
{
    TestCall call;
    call.entry = entry;
    call.handle = handle;
    call.thread = std::this_thread::get_id();
    if (data != nullptr) {
        call.id = data->tagID;
        call.subId = data->subTagID;
        call.index = data->index;
        call.length = data->length;
        call.hasData = data->pData != nullptr;
        call.version = data->version;
    }
    const std::lock_guard<std::mutex> lock(mLock);
    mCalls.push_back(call);
}

UInt32 ScriptedPlugIn::GetSupportedDataVersion(QVPHandle handle, TKType id, TKType subId)
{
    return HasData(handle, id, subId) ? 1 : 0;
}

bool ScriptedPlugIn::HasData(QVPHandle handle, TKType id, TKType subId)
{
    QVPData probe{};
    probe.tagID = id;
    probe.subTagID = subId;
    Log("HasData", handle, &probe);
    const std::lock_guard<std::mutex> lock(mLock);
    return Knows(id, subId);
}

TKStatus ScriptedPlugIn::GetData(QVPHandle handle, QVPData* data)
{
    Log("GetData", handle, data);
    if (data == nullptr)
        return eQVP_BadParameter;
    if (data->version != kQVPDataVersion)
        return eQVP_UnsupportedVersion;
    std::unique_lock<std::mutex> lock(mLock);
    if (const auto forced = mStatuses.find({data->tagID, data->subTagID}); forced != mStatuses.end())
        return forced->second;
    if (!IsPlugInLevel(*data) && handle == nullptr)
        return eQVP_InvalidHandle;
    if (answerHook) {
        lock.unlock();
        const TKStatus status = answerHook(data);
        if (status >= 0)
            return status;
        lock.lock();
    }
    const auto fits = [data](std::size_t size) { return data->pData != nullptr && data->length == size; };
    if (data->tagID == ePlugInTypeTag || data->tagID == ePlugInNameTag || data->tagID == eNumPlugInTypesTag) {
        if (data->tagID == eNumPlugInTypesTag) {
            if (!mAnswerNumTypes)
                return eQVP_UnknownTag;
            if (!fits(sizeof(UInt32)))
                return eQVP_InvalidSize;
            *static_cast<UInt32*>(data->pData) = static_cast<UInt32>(mTypes.size());
            return eQVP_NoError;
        }
        if (data->index >= mTypes.size())
            return eQVP_OutOfRange;
        const TestType& type = mTypes[data->index];
        if (data->tagID == ePlugInTypeTag) {
            if (!fits(sizeof(TKType)))
                return eQVP_InvalidSize;
            *static_cast<TKType*>(data->pData) = type.type;
        } else {
            if (!fits(sizeof(PIString)))
                return eQVP_InvalidSize;
            static_cast<PIString*>(data->pData)->AssignASCII(type.name.c_str());
        }
        return eQVP_NoError;
    }
    const auto found = mAnswers.find({data->tagID, data->subTagID, data->index});
    if (found == mAnswers.end())
        return Knows(data->tagID, data->subTagID) ? eQVP_OutOfRange : Unknown(data->tagID);
    if (const TKStatus status = AnswerRequest(*data, found->second); status >= 0)
        return status;
    if (!fits(found->second.size()))
        return eQVP_InvalidSize;
    if (data->subTagID == eDescByValueSubTag) {
        // A text by value: only for the value the answer was set for.
        const auto* asked = static_cast<const PIDescription*>(data->pData);
        const auto* held = reinterpret_cast<const PIDescription*>(found->second.data());
        if (std::memcmp(&asked->value, &held->value, sizeof asked->value) != 0)
            return eQVP_OutOfRange;
    }
    std::memcpy(data->pData, found->second.data(), found->second.size());
    return eQVP_NoError;
}

TKStatus ScriptedPlugIn::AnswerRequest(const QVPData& data, const std::vector<UInt8>& answer)
{
    if (data.tagID == eStorageTag &&
        (data.subTagID == eBlackRefHintSubTag || data.subTagID == eThumbnailBlackRefHintSubTag)) {
        // The answer holds every hint entry of the image; the plug-in writes
        // as many as the caller has room for and tells how many it has.
        if (data.length != sizeof(PIBlackRefHintRequest) || data.pData == nullptr)
            return eQVP_InvalidSize;
        auto* request = static_cast<PIBlackRefHintRequest*>(data.pData);
        const auto held = static_cast<UInt32>(answer.size() / sizeof(PIBlackRefHintEntry));
        // An image without black references holds no entries.
        if (held != 0)
            std::memcpy(request->entries, answer.data(),
                        std::min(held, request->count) * sizeof(PIBlackRefHintEntry));
        request->count = held;
        return eQVP_NoError;
    }
    if (data.tagID == eThumbnailDataTag || data.tagID == eThumbnailBlackRefDataTag) {
        // The answer is the byte every plane is filled with.
        if (data.length != sizeof(PIThumbnailRequest) || data.pData == nullptr || answer.empty())
            return eQVP_InvalidSize;
        const auto* request = static_cast<const PIThumbnailRequest*>(data.pData);
        for (void* plane : request->planes)
            std::memset(plane, answer[0], request->planeSize);
        return eQVP_NoError;
    }
    if (data.tagID == eLinearizationDataTag) {
        if (data.length != sizeof(PILinearizationRequest) || data.pData == nullptr)
            return eQVP_InvalidSize;
        const auto* request = static_cast<const PILinearizationRequest*>(data.pData);
        std::memcpy(request->values, answer.data(),
                    std::min<std::size_t>(answer.size(), request->count * sizeof(double)));
        return eQVP_NoError;
    }
    return -1;
}

TKStatus ScriptedPlugIn::SetData(QVPHandle handle, QVPData* data)
{
    Log("SetData", handle, data);
    if (data == nullptr)
        return eQVP_BadParameter;
    if (data->version != kQVPDataVersion)
        return eQVP_UnsupportedVersion;
    std::unique_lock<std::mutex> lock(mLock);
    if (const auto forced = mStatuses.find({data->tagID, data->subTagID}); forced != mStatuses.end())
        return forced->second;
    if (handle == nullptr)
        return eQVP_InvalidHandle;
    if (commandHook) {
        lock.unlock();
        const TKStatus status = commandHook(data);
        if (status >= 0)
            return status;
        lock.lock();
    }
    if (!Knows(data->tagID, data->subTagID))
        return Unknown(data->tagID);
    if (data->pData != nullptr && data->length > 0) {
        const auto* bytes = static_cast<const UInt8*>(data->pData);
        mAnswers[{data->tagID, data->subTagID, data->index}].assign(bytes, bytes + data->length);
    }
    return eQVP_NoError;
}

std::vector<UInt64> ScriptedPlugIn::TakeCard()
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mCard;
}

bool ScriptedPlugIn::RemoveFromCard(UInt64 imageID)
{
    const std::lock_guard<std::mutex> lock(mLock);
    const auto found = std::find(mCard.begin(), mCard.end(), imageID);
    if (found == mCard.end())
        return false;
    mCard.erase(found);
    return true;
}

long long ScriptedPlugIn::EntryAnswer(const std::string& entry, long long otherwise)
{
    const std::lock_guard<std::mutex> lock(mLock);
    const auto found = mEntryAnswers.find(entry);
    return found == mEntryAnswers.end() ? otherwise : found->second;
}

void ScriptedPlugIn::SetCallbacks(const PluginCallbackIF* callbacks)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mCallbacks = callbacks != nullptr ? *callbacks : PluginCallbackIF{};
}

void ScriptedPlugIn::SetAnswer(TKType id, TKType subId, UInt64 index, const void* data, std::size_t size)
{
    const std::lock_guard<std::mutex> lock(mLock);
    const auto* bytes = static_cast<const UInt8*>(data);
    mAnswers[{id, subId, index}].assign(bytes, bytes + size);
}

void ScriptedPlugIn::RemoveAnswers(TKType id, TKType subId)
{
    const std::lock_guard<std::mutex> lock(mLock);
    for (auto it = mAnswers.begin(); it != mAnswers.end();)
        it = std::get<0>(it->first) == id && std::get<1>(it->first) == subId ? mAnswers.erase(it) : std::next(it);
}

bool ScriptedPlugIn::ReadAnswer(TKType id, TKType subId, UInt64 index, void* data, std::size_t size)
{
    const std::lock_guard<std::mutex> lock(mLock);
    const auto found = mAnswers.find({id, subId, index});
    if (found == mAnswers.end() || found->second.size() != size)
        return false;
    std::memcpy(data, found->second.data(), size);
    return true;
}

void ScriptedPlugIn::SetStatus(TKType id, TKType subId, TKStatus status)
{
    const std::lock_guard<std::mutex> lock(mLock);
    if (status == eQVP_NoError)
        mStatuses.erase({id, subId});
    else
        mStatuses[{id, subId}] = status;
}

void ScriptedPlugIn::SetEntryAnswer(const std::string& entry, long long answer)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mEntryAnswers[entry] = answer;
}

std::vector<TestCall> ScriptedPlugIn::Calls()
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mCalls;
}

void ScriptedPlugIn::ClearCalls()
{
    const std::lock_guard<std::mutex> lock(mLock);
    mCalls.clear();
}

PluginCallbackIF ScriptedPlugIn::Callbacks()
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mCallbacks;
}

void ScriptedPlugIn::RunOnPlugInThread(void (*function)(void* argument), void* argument)
{
    std::thread(function, argument).join();
}

void ScriptedPlugIn::SetConnect(CAMBACKConnect connect, void* user)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mConnect = connect;
    mConnectUser = user;
}

void ScriptedPlugIn::ReportBack(UInt64 guid, bool attached)
{
    CAMBACKConnect connect = nullptr;
    void* user = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mLock);
        connect = mConnect;
        user = mConnectUser;
    }
    if (connect == nullptr)
        return;
    std::thread([=] {
        ConnectionData data{guid};
        connect(&data, attached, user);
    }).join();
}

void ScriptedPlugIn::SetAcquisitionScript(const std::vector<UInt32>& statuses, bool gated)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mScript = statuses;
    mGated = gated;
}

void ScriptedPlugIn::ReleaseStatus()
{
    {
        const std::lock_guard<std::mutex> lock(mLock);
        ++mReleased;
    }
    mGate.notify_all();
}

void ScriptedPlugIn::SetReportsBeforeReturn(bool on)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mBeforeReturn = on;
}

void ScriptedPlugIn::WaitForAcquisition()
{
    // A thread joined here may start a successor while it ends: the lists
    // are taken again until both stay empty.
    for (;;) {
        std::map<QVPHandle, std::thread> reporters;
        std::vector<std::thread> finishing;
        {
            const std::lock_guard<std::mutex> lock(mLock);
            reporters.swap(mReporters);
            finishing.swap(mFinishing);
        }
        if (reporters.empty() && finishing.empty())
            return;
        for (auto& [handle, reporter] : reporters)
            reporter.join();
        for (std::thread& reporter : finishing)
            reporter.join();
    }
}

void ScriptedPlugIn::SetCardPixels(UInt64 imageID, const void* pixels, std::size_t size)
{
    const std::lock_guard<std::mutex> lock(mLock);
    const auto* bytes = static_cast<const UInt8*>(pixels);
    mCardPixels[imageID].assign(bytes, bytes + size);
}

void ScriptedPlugIn::SetCardScript(UInt64 imageID, const std::vector<UInt32>& statuses)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mCardScripts[imageID] = statuses;
}

bool ScriptedPlugIn::CardPixels(UInt64 imageID, std::vector<UInt8>& pixels)
{
    const std::lock_guard<std::mutex> lock(mLock);
    const auto found = mCardPixels.find(imageID);
    if (found == mCardPixels.end())
        return false;
    pixels = found->second;
    return true;
}

void ScriptedPlugIn::StartReports(QVPHandle handle, std::function<void(UInt32, UInt32, UInt32)> report,
                                  std::function<void()> complete, const UInt64* cardID)
{
    std::thread previous;
    std::vector<UInt32> script;
    bool gated = false;
    bool beforeReturn = false;
    {
        const std::lock_guard<std::mutex> lock(mLock);
        if (const auto found = mReporters.find(handle); found != mReporters.end()) {
            previous = std::move(found->second);
            mReporters.erase(found);
        }
        script = mScript;
        if (cardID != nullptr)
            if (const auto found = mCardScripts.find(*cardID); found != mCardScripts.end())
                script = found->second;
        gated = mGated;
        beforeReturn = mBeforeReturn && !mGated;
        mReleased = 0;
    }
    if (previous.joinable()) {
        if (previous.get_id() == std::this_thread::get_id()) {
            const std::lock_guard<std::mutex> lock(mLock);
            mFinishing.push_back(std::move(previous));
        } else {
            previous.join();
        }
    }
    std::thread reporter([this, script, gated, report, complete] {
        const auto total = static_cast<UInt32>(script.size());
        for (UInt32 i = 0; i < total; ++i) {
            if (gated) {
                std::unique_lock<std::mutex> lock(mLock);
                if (!mGate.wait_for(lock, std::chrono::seconds(20), [&] { return mReleased > int(i); }))
                    return;
            }
            if (script[i] == 5)
                complete();
            report(script[i], i + 1, total);
        }
    });
    if (beforeReturn) {
        reporter.join();
        return;
    }
    const std::lock_guard<std::mutex> lock(mLock);
    mReporters[handle] = std::move(reporter);
}

void ScriptedPlugIn::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mReleased = 1 << 30;
    }
    mGate.notify_all();
    WaitForAcquisition();
}

// The entries every test plug-in exports alike.
TEST_EXPORT TestPlugInControl* TestPlugIn_Control() { return &Plugin(); }

TEST_EXPORT UInt32 GetSupportedDataVersion(QVPHandle handle, TKType id, TKType subId)
{
    return Plugin().GetSupportedDataVersion(handle, id, subId);
}
TEST_EXPORT bool HasData(QVPHandle handle, TKType id, TKType subId) { return Plugin().HasData(handle, id, subId); }
TEST_EXPORT TKStatus SetData(QVPHandle handle, QVPData* data, QVPProgress*, void*)
{
    return Plugin().SetData(handle, data);
}
TEST_EXPORT TKStatus GetData(QVPHandle handle, QVPData* data, QVPProgress*, void*)
{
    return Plugin().GetData(handle, data);
}
TEST_EXPORT void Exit()
{
    Plugin().Log("Exit");
    Plugin().Stop();
}
