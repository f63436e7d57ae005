// What the camera core's tests share: plug-in folders with copies of the test
// bundles, the layer callback that names them, a captured debug log, access
// to the loaded test plug-ins, and a stand-in for the hardware layer that
// records every camera event with the thread it arrived on.
#pragma once

#include "CCCamera.h"
#include "CCCameraIF.h"
#include "CCCameraMgr.h"
#include "CCCameraMgrIF.h"
#include "CCDebug.h"
#include "CCLayer.h"
#include "CCLayerCallbackIF.h"
#include "TKPath.h"
#include "TKPlugin.h"
#include "TKString.h"
#include "TKTsm.h"
#include "TestPlugInControl.h"
#include "TestSupport.h"
#include "XDebug.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>

inline const std::string kTestBundles = std::string(TARVIK_PLUGIN_DIR) + "/camerahub-tests";

inline TKPath PathOf(const std::string& path) { return TKPath(TKString(path.c_str(), kTKEncodingUTF8)); }
inline std::string Text(const TKString& text) { return text.GetCString(kTKEncodingUTF8); }

// The executable inside a bundle folder.
inline std::string CodeOf(const std::string& bundle) { return TKPlugin::CodePath(bundle); }

// The control of a test plug-in that the camera core has loaded from `bundle`.
inline TestPlugInControl& ControlOf(const std::string& bundle)
{
    void* const module = ::dlopen(CodeOf(bundle).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr)
        throw std::runtime_error("test plug-in not loaded: " + bundle);
    auto control = reinterpret_cast<TestPlugInControlFn>(::dlsym(module, "TestPlugIn_Control"));
    ::dlclose(module);
    if (control == nullptr)
        throw std::runtime_error("no control in " + bundle);
    return *control();
}

// A temporary CameraBacks and CameraBodies folder with copies of built test
// bundles, each optionally renamed and given a TestPlugIn.conf.
class PlugInFolders {
public:
    PlugInFolders()
    {
        std::filesystem::create_directory(Backs());
        std::filesystem::create_directory(Bodies());
    }
    std::string Backs() const { return mRoot / "CameraBacks"; }
    std::string Bodies() const { return mRoot / "CameraBodies"; }
    const TempFolder& Root() const { return mRoot; }

    // Copies the built bundle `built` into `folder` as `name`.bundle.
    static std::string Install(const std::string& folder, const std::string& built, const std::string& name,
                               const std::string& configuration = {})
    {
        const std::string bundle = folder + "/" + name + ".bundle";
        std::filesystem::create_directory(bundle);
        std::filesystem::copy_file(CodeOf(kTestBundles + "/" + built + ".bundle"), bundle + "/" + name + ".so");
        if (!configuration.empty())
            writeFile(bundle + "/TestPlugIn.conf", configuration);
        return bundle;
    }
    std::string AddBack(const std::string& built, const std::string& name, const std::string& configuration = {})
    {
        return Install(Backs(), built, name, configuration);
    }
    std::string AddBody(const std::string& built, const std::string& name, const std::string& configuration = {})
    {
        return Install(Bodies(), built, name, configuration);
    }

private:
    TempFolder mRoot;
};

// The hardware layer's answer to where the plug-ins are.
class TestLayerCallback : public CCLayerCallbackIF {
public:
    TestLayerCallback(std::string backs, std::string bodies) : mBacks(std::move(backs)), mBodies(std::move(bodies)) {}
    bool GetPathForCameraBackPlugIns(TKString& path) const override { return Answer(mBacks, path); }
    bool GetPathForCameraBodyPlugIns(TKString& path) const override { return Answer(mBodies, path); }

private:
    static bool Answer(const std::string& folder, TKString& path)
    {
        if (folder.empty())
            return false;
        path = TKString(folder.c_str(), kTKEncodingUTF8);
        return true;
    }
    std::string mBacks;
    std::string mBodies;
};

// The debug log in a file for the test's length, every channel of the
// camera core on once the layer has started.
class LogCapture {
public:
    LogCapture() : mFile(mFolder / "debug.log") { SetDebugLogFile(PathOf(mFile)); }
    ~LogCapture() { SetDebugLogFile(TKPath()); }
    // Made before the layer starts, the context keeps these channels when
    // the layer registers it.
    static void AllChannelsOn()
    {
        CreateDebugContext(tk_fourcc("CCOR"));
        for (unsigned int channel = 1; channel < 8; ++channel)
            SetDebugChannel(GetDebugContext(tk_fourcc("CCOR")), channel, 1);
    }
    std::string Contents() const { return readFile(mFile); }
    bool Contains(const std::string& text) const { return Contents().find(text) != std::string::npos; }

private:
    TempFolder mFolder;
    std::string mFile;
};

// Waits, a bounded time, for a condition that other threads make true.
class Waiter {
public:
    template <class Done>
    bool WaitUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
    {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, limit, done);
    }
    template <class Change>
    void Update(Change change)
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            change();
        }
        mChanged.notify_all();
    }
    std::mutex& Lock() { return mLock; }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
};

// One event the hardware layer received.
struct CameraEvent {
    std::string name;
    CCCameraIF* camera = nullptr;
    UInt32 status = 0;
    UInt32 done = 0;
    UInt32 total = 0;
    UInt64 imageID = 0;
    UInt64 value = 0;
    UInt32 index = 0;
    TKURat32_t rational{};
    bool flag = false;
    HCAcquisitionCallbackIF* acquisition = nullptr;
    CCRawImage image{};
    std::vector<UInt8> firstBytes;
    QVPData data{};
    std::vector<UInt8> dataBytes;
    std::thread::id thread;
};

// The hardware layer's camera callback: records every event.
class RecordingCamera : public CCCameraCallbackIF {
public:
    // Runs inside ImageReady, with the event already recorded.
    std::function<void(const CameraEvent&)> onImageReady;
    // Runs for every event, once it is recorded.
    std::function<void(const CameraEvent&)> onEvent;

    std::vector<CameraEvent> Events()
    {
        const std::lock_guard<std::mutex> lock(mWaiter.Lock());
        return mEvents;
    }
    std::vector<CameraEvent> Named(const std::string& name)
    {
        std::vector<CameraEvent> found;
        for (const CameraEvent& event : Events())
            if (event.name == name)
                found.push_back(event);
        return found;
    }
    bool WaitFor(const std::string& name, std::size_t count)
    {
        return mWaiter.WaitUntil([&] {
            std::size_t n = 0;
            for (const CameraEvent& event : mEvents)
                n += event.name == name ? 1 : 0;
            return n >= count;
        });
    }

    void StorageImageReady(UInt64 id, const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total) override
    {
        CameraEvent e = Ready("StorageImageReady", image, status, done, total);
        e.imageID = id;
        Record(e);
    }
    void StorageBlackRefReady(UInt64 id, const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total) override
    {
        CameraEvent e = Ready("StorageBlackRefReady", image, status, done, total);
        e.imageID = id;
        Record(e);
    }
    void StorageNewImage(CCCameraIF* camera, UInt64 id) override { Record(Value("StorageNewImage", camera, id)); }
    void StorageImageChanged(CCCameraIF* camera, UInt64 id) override
    {
        Record(Value("StorageImageChanged", camera, id));
    }
    void StorageImageRemoved(CCCameraIF* camera, UInt64 id) override
    {
        Record(Value("StorageImageRemoved", camera, id));
    }
    void ImageReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total,
                    HCAcquisitionCallbackIF* callback) override
    {
        CameraEvent e = Ready("ImageReady", image, status, done, total);
        e.acquisition = callback;
        Record(e);
        if (onImageReady)
            onImageReady(e);
    }
    void BlackRefReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total) override
    {
        Record(Ready("BlackRefReady", image, status, done, total));
    }
    void MirrorUpModeChanged(CCCameraIF* c, bool on) override { Record(Flag("MirrorUpModeChanged", c, on)); }
    void ApertureChanged(CCCameraIF* c, TKURat32_t v, UInt32 i) override { Record(Rational("ApertureChanged", c, v, i)); }
    void ApertureOpenChanged(CCCameraIF* c, bool open) override { Record(Flag("ApertureOpenChanged", c, open)); }
    void ApertureGraduationChanged(CCCameraIF* c, UInt32 v) override { Record(Value("ApertureGraduationChanged", c, v)); }
    void ExposureProgramChanged(CCCameraIF* c, UInt32 v) override { Record(Value("ExposureProgramChanged", c, v)); }
    void ExposureMeteringChanged(CCCameraIF* c, UInt32 v) override { Record(Value("ExposureMeteringChanged", c, v)); }
    void DriveModeChanged(CCCameraIF* c, UInt32 v) override { Record(Value("DriveModeChanged", c, v)); }
    void BracketImgNumsChanged(CCCameraIF* c, UInt32 v) override { Record(Value("BracketImgNumsChanged", c, v)); }
    void BracketDeltaEVChanged(CCCameraIF* c, UInt32 v) override { Record(Value("BracketDeltaEVChanged", c, v)); }
    void IntervalFramesChanged(CCCameraIF* c, UInt32 v) override { Record(Value("IntervalFramesChanged", c, v)); }
    void IntervalTimeChanged(CCCameraIF* c, UInt32 v) override { Record(Value("IntervalTimeChanged", c, v)); }
    void ExposureTimeChanged(CCCameraIF* c, TKURat32_t v, UInt32 i) override
    {
        Record(Rational("ExposureTimeChanged", c, v, i));
    }
    void ExposureTimeGraduationChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("ExposureTimeGraduationChanged", c, v));
    }
    void ExposureCompensationChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("ExposureCompensationChanged", c, v));
    }
    void SensitivityChanged(CCCameraIF* c, UInt32 v, UInt32 i) override
    {
        CameraEvent e = Value("SensitivityChanged", c, v);
        e.index = i;
        Record(e);
    }
    void DistanceChanged(CCCameraIF* c, TKURat32_t v) override { Record(Rational("DistanceChanged", c, v, 0)); }
    void FocalLengthChanged(CCCameraIF* c, TKURat32_t v) override { Record(Rational("FocalLengthChanged", c, v, 0)); }
    void FocusModeChanged(CCCameraIF* c, UInt32 v) override { Record(Value("FocusModeChanged", c, v)); }
    void FocusStatusChanged(CCCameraIF* c, UInt32 v) override { Record(Value("FocusStatusChanged", c, v)); }
    void FlashModeChanged(CCCameraIF* c, UInt32 v) override { Record(Value("FlashModeChanged", c, v)); }
    void OrientationChanged(CCCameraIF* c, UInt32 v) override { Record(Value("OrientationChanged", c, v)); }
    void OrientationSensorActiveChanged(CCCameraIF* c, bool on) override
    {
        Record(Flag("OrientationSensorActiveChanged", c, on));
    }
    void BodyChanged(CCCameraIF* c, bool success, TKType type) override
    {
        CameraEvent e = Flag("BodyChanged", c, success);
        e.value = type;
        Record(e);
    }
    void DataChanged(CCCameraIF* c, QVPData* data) override
    {
        CameraEvent e = Value("DataChanged", c, 0);
        e.data = *data;
        const auto* bytes = static_cast<const UInt8*>(data->pData);
        e.dataBytes.assign(bytes, bytes + data->length);
        Record(e);
    }
    void ImageBufferSizeChanged(CCCameraIF* c, UInt32 v) override { Record(Value("ImageBufferSizeChanged", c, v)); }
    void ExposureTimeFeaturesChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("ExposureTimeFeaturesChanged", c, v));
    }
    void ApertureFeaturesChanged(CCCameraIF* c, UInt32 v) override { Record(Value("ApertureFeaturesChanged", c, v)); }
    void SensitivityFeaturesChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("SensitivityFeaturesChanged", c, v));
    }
    void DistanceFeaturesChanged(CCCameraIF* c, UInt32 v) override { Record(Value("DistanceFeaturesChanged", c, v)); }
    void DistanceMoveFeaturesChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("DistanceMoveFeaturesChanged", c, v));
    }
    void DistanceStepFeaturesChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("DistanceStepFeaturesChanged", c, v));
    }
    void FocalLengthFeaturesChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("FocalLengthFeaturesChanged", c, v));
    }
    void FocusFeaturesChanged(CCCameraIF* c, UInt32 v) override { Record(Value("FocusFeaturesChanged", c, v)); }
    void ShutterFeaturesChanged(CCCameraIF* c, UInt32 v) override { Record(Value("ShutterFeaturesChanged", c, v)); }
    void ApertureOpenFeaturesChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("ApertureOpenFeaturesChanged", c, v));
    }
    void FlashFeaturesChanged(CCCameraIF* c, UInt32 v) override { Record(Value("FlashFeaturesChanged", c, v)); }
    void OrientationFeaturesChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("OrientationFeaturesChanged", c, v));
    }
    void OrientationSensorFeaturesChanged(CCCameraIF* c, UInt32 v) override
    {
        Record(Value("OrientationSensorFeaturesChanged", c, v));
    }
    void BackStatusChanged(CCCameraIF* c, UInt32 v) override { Record(Value("BackStatusChanged", c, v)); }
    void BackPositionChanged(CCCameraIF* c, UInt32 v) override { Record(Value("BackPositionChanged", c, v)); }
    void AcquisitionModeChanged(CCCameraIF* c, UInt32 v) override { Record(Value("AcquisitionModeChanged", c, v)); }
    void LiveModeRequest(CCCameraIF* c, bool on) override { Record(Flag("LiveModeRequest", c, on)); }
    void DestroyCamera(CCCameraIF* c) override { Record(Value("DestroyCamera", c, 0)); }

private:
    static CameraEvent Base(const char* name, CCCameraIF* camera)
    {
        CameraEvent e;
        e.name = name;
        e.camera = camera;
        e.thread = std::this_thread::get_id();
        return e;
    }
    static CameraEvent Value(const char* name, CCCameraIF* camera, UInt64 value)
    {
        CameraEvent e = Base(name, camera);
        e.value = value;
        e.imageID = value;
        return e;
    }
    static CameraEvent Flag(const char* name, CCCameraIF* camera, bool flag)
    {
        CameraEvent e = Base(name, camera);
        e.flag = flag;
        return e;
    }
    static CameraEvent Rational(const char* name, CCCameraIF* camera, TKURat32_t value, UInt32 index)
    {
        CameraEvent e = Base(name, camera);
        e.rational = value;
        e.index = index;
        return e;
    }
    static CameraEvent Ready(const char* name, const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total)
    {
        CameraEvent e = Base(name, nullptr);
        e.image = image;
        e.status = status;
        e.done = done;
        e.total = total;
        // Only a completed image may be read: before it, the back may still
        // be filling the buffer on another thread.
        if (image.buffer.data != nullptr && status == 5) {
            const auto* bytes = static_cast<const UInt8*>(image.buffer.data);
            e.firstBytes.assign(bytes, bytes + std::min<UInt64>(image.buffer.size, 16));
        }
        return e;
    }
    void Record(const CameraEvent& event)
    {
        mWaiter.Update([&] { mEvents.push_back(event); });
        if (onEvent)
            onEvent(event);
    }

    Waiter mWaiter;
    std::vector<CameraEvent> mEvents;
};

// The hardware layer's camera-manager callback.
class RecordingManager : public CCCameraMgrCallbackIF {
public:
    void NewCamera(CCCameraIF& camera) override
    {
        mWaiter.Update([&] { mNew.push_back(&camera); });
        if (onNewCamera)
            onNewCamera(camera);
    }
    void CameraRemoved(CCCameraIF& camera) override
    {
        mWaiter.Update([&] { mRemoved.push_back(&camera); });
    }
    std::vector<CCCameraIF*> New()
    {
        const std::lock_guard<std::mutex> lock(mWaiter.Lock());
        return mNew;
    }
    std::vector<CCCameraIF*> Removed()
    {
        const std::lock_guard<std::mutex> lock(mWaiter.Lock());
        return mRemoved;
    }
    std::function<void(CCCameraIF&)> onNewCamera;

private:
    Waiter mWaiter;
    std::vector<CCCameraIF*> mNew;
    std::vector<CCCameraIF*> mRemoved;
};

// The camera core started on a folder with one test back (type 'TBCK') and
// one test body (type 'TBDY'); a back with `guid` attached and its camera
// connected, with a recording callback.
class StartedCameraCore {
public:
    static constexpr UInt64 kGUID = 0x0011223344556677ULL;

    explicit StartedCameraCore(const std::string& backConfiguration = {}, const std::string& bodyConfiguration = {},
                               UInt64 guid = kGUID, const std::string& backBuilt = "CCTestBack",
                               const std::string& bodyBuilt = "CCTestBody")
        : mBack(mFolders.AddBack(backBuilt, "TestBack", backConfiguration)),
          mBody(mFolders.AddBody(bodyBuilt, "TestBody", bodyConfiguration)),
          mLayerCallback(mFolders.Backs(), mFolders.Bodies())
    {
        LogCapture::AllChannelsOn();
        CCLayer::Init(mLayerCallback);
        if (guid != 0) {
            Back().ReportBack(guid, true);
            mCamera = CCCameraMgr::GetInstance().GetCamera(guid);
            if (mCamera != nullptr) {
                mCamera->SetCallback(&mEvents);
                mCamera->ConnectCamera();
            }
        }
    }
    ~StartedCameraCore()
    {
        Back().WaitForAcquisition();
        CCLayer::Exit();
    }
    StartedCameraCore(const StartedCameraCore&) = delete;
    StartedCameraCore& operator=(const StartedCameraCore&) = delete;

    TestPlugInControl& Back() const { return ControlOf(mBack); }
    TestPlugInControl& Body() const { return ControlOf(mBody); }
    CCCamera& Camera() const { return *mCamera; }
    RecordingCamera& Events() { return mEvents; }
    const LogCapture& Log() const { return mLog; }
    PlugInFolders& Folders() { return mFolders; }

    // Connects the test body to the camera ('TBDY').
    void SelectTestBody() const
    {
        if (mCamera->SelectBody(tk_fourcc("TBDY")) != 0)
            throw std::runtime_error("test body not selected");
    }

private:
    LogCapture mLog;
    PlugInFolders mFolders;
    std::string mBack;
    std::string mBody;
    TestLayerCallback mLayerCallback;
    RecordingCamera mEvents;
    CCCamera* mCamera = nullptr;
};

// Sets a scalar answer of a test plug-in.
template <class T>
void Answer(TestPlugInControl& plugIn, TKType id, TKType subId, const T& value, UInt64 index = 0)
{
    plugIn.SetAnswer(id, subId, index, &value, sizeof value);
}

// Sets a description of a test plug-in's list at an index.
template <class V>
void Describe(TestPlugInControl& plugIn, TKType id, UInt64 index, V value, const char* text,
              TKType subId = eDescSubTag)
{
    PIDescription description{};
    if constexpr (std::is_same_v<V, TKURat32_t>)
        description.value.rational = value;
    else
        description.value.number = value;
    description.text.AssignASCII(text);
    plugIn.SetAnswer(id, subId, index, &description, sizeof description);
}

// A described list on a test plug-in: its count and descriptions, and, as
// current value, the first entry at index 0 (so the side serves the list).
template <class V>
void DescribeList(TestPlugInControl& plugIn, TKType id, const std::vector<std::pair<V, std::string>>& entries)
{
    plugIn.RemoveAnswers(id, eDescSubTag);
    Answer(plugIn, id, eNumDescSubTag, static_cast<UInt32>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        Describe(plugIn, id, i, entries[i].first, entries[i].second.c_str());
    Answer(plugIn, id, eIndexSubTag, UInt32(0));
    Answer(plugIn, id, eValueSubTag, entries.empty() ? V{} : entries[0].first);
}

// The status code of the XTKError a call raises; 0 when it raises none.
inline TKStatus ErrorCodeOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const XTKError& e) {
        return e.GetError().Code();
    }
    return 0;
}

// The message of the std::logic_error a call raises.
inline std::string LogicErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "no exception";
}

// How often a plug-in received a call of an entry, optionally for one data id
// and sub-id.
inline std::size_t CountCalls(TestPlugInControl& plugIn, const std::string& entry, TKType id = 0, TKType subId = 0)
{
    std::size_t count = 0;
    for (const TestCall& call : plugIn.Calls())
        count += call.entry == entry && (id == 0 || call.id == id) && (subId == 0 || call.subId == subId) ? 1 : 0;
    return count;
}
