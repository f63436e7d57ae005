// The scripted state shared by the test back and body plug-ins: answers to
// data calls keyed by (id, sub-id, index), forced statuses, the plug-in's
// types and names from the TestPlugIn.conf beside its code, a log of calls,
// and threads of the plug-in's own. One instance per loaded module.
#pragma once

#include "TestPlugInControl.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

struct TestType {
    TKType type;
    std::string name;
};

class ScriptedPlugIn : public TestPlugInControl {
public:
    ScriptedPlugIn(std::vector<TestType> defaultTypes);

    // Reads TestPlugIn.conf beside the module: lines "type ABCD Some name",
    // "attach <guid>", "probe ABCD", "no-ntyp".
    void ReadConfiguration();
    const std::vector<UInt64>& AttachAtInit() const { return mAttachAtInit; }

    // The common entries.
    UInt32 GetSupportedDataVersion(QVPHandle handle, TKType id, TKType subId);
    bool HasData(QVPHandle handle, TKType id, TKType subId);
    TKStatus GetData(QVPHandle handle, QVPData* data);
    TKStatus SetData(QVPHandle handle, QVPData* data);
    void Log(const char* entry, QVPHandle handle = nullptr, const QVPData* data = nullptr);
    // The answer of an entry point, or `otherwise` when the test set none.
    long long EntryAnswer(const std::string& entry, long long otherwise);
    void SetCallbacks(const PluginCallbackIF* callbacks);
    // Joins every thread the plug-in started.
    void Stop();

    // Hooks for ids the plug-in answers itself (the body's metadata, the
    // card's commands): each answers a status, or -1 to go on as usual.
    std::function<TKStatus(QVPData*)> answerHook;
    std::function<TKStatus(QVPData*)> commandHook;
    // The images on the simulated card ("card 101 102" in the configuration).
    std::vector<UInt64> TakeCard();
    bool RemoveFromCard(UInt64 imageID);

    // TestPlugInControl
    void SetAnswer(TKType id, TKType subId, UInt64 index, const void* data, std::size_t size) override;
    void RemoveAnswers(TKType id, TKType subId) override;
    bool ReadAnswer(TKType id, TKType subId, UInt64 index, void* data, std::size_t size) override;
    void SetStatus(TKType id, TKType subId, TKStatus status) override;
    void SetEntryAnswer(const std::string& entry, long long answer) override;
    std::vector<TestCall> Calls() override;
    void ClearCalls() override;
    PluginCallbackIF Callbacks() override;
    void RunOnPlugInThread(void (*function)(void* argument), void* argument) override;
    void ReportBack(UInt64 guid, bool attached) override;
    void SetAcquisitionScript(const std::vector<UInt32>& statuses, bool gated) override;
    void ReleaseStatus() override;
    void SetReportsBeforeReturn(bool on) override;
    void WaitForAcquisition() override;
    void SetCardPixels(UInt64 imageID, const void* pixels, std::size_t size) override;
    void SetCardScript(UInt64 imageID, const std::vector<UInt32>& statuses) override;
    // The pixels held for the id; false when the card holds none for it.
    bool CardPixels(UInt64 imageID, std::vector<UInt8>& pixels);

    // Back side: the connect function given to BackInit.
    void SetConnect(CAMBACKConnect connect, void* user);
    // Starts the scripted status reports of one back on a thread of the
    // plug-in's own, once the back's previous reports are done; before
    // status 5 `complete` runs (fills the buffer and the answers). A card
    // script of `cardID` replaces the acquisition script. Started from
    // inside a report of the same back (the host chains its next transfer
    // there), the reporting thread is not waited for: it ends by itself
    // once that report returns, and is joined later.
    void StartReports(QVPHandle handle, std::function<void(UInt32 status, UInt32 done, UInt32 total)> report,
                      std::function<void()> complete, const UInt64* cardID = nullptr);

private:
    using Key = std::tuple<TKType, TKType, UInt64>;
    bool Knows(TKType id, TKType subId) const;
    // 1002 for a known id, else 1000.
    TKStatus Unknown(TKType id) const;
    // Requests whose answer goes through the pointers inside the record;
    // -1 for every other id.
    static TKStatus AnswerRequest(const QVPData& data, const std::vector<UInt8>& answer);
    static bool IsPlugInLevel(const QVPData& data);

    std::mutex mLock;
    std::vector<TestType> mTypes;
    bool mAnswerNumTypes = true;
    std::vector<UInt64> mAttachAtInit;
    std::vector<UInt64> mCard;
    std::map<Key, std::vector<UInt8>> mAnswers;
    std::map<std::pair<TKType, TKType>, TKStatus> mStatuses;
    std::map<std::string, long long> mEntryAnswers;
    std::vector<TestCall> mCalls;
    PluginCallbackIF mCallbacks{};
    CAMBACKConnect mConnect = nullptr;
    void* mConnectUser = nullptr;

    std::vector<UInt32> mScript{1, 2, 3, 4, 5};
    bool mGated = false;
    bool mBeforeReturn = false;
    std::condition_variable mGate;
    int mReleased = 0;
    std::map<QVPHandle, std::thread> mReporters;
    // Reporting threads that started their successor from inside a report.
    std::vector<std::thread> mFinishing;
    std::map<UInt64, std::vector<UInt8>> mCardPixels;
    std::map<UInt64, std::vector<UInt32>> mCardScripts;
};

// The module's one instance.
ScriptedPlugIn& Plugin();
