#include "EndToEndSupport.h"

#include "WaitUntil.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// The built bundles the camera core loads: the Loden back as the tree
// installs it, and the camera core's test body (the body itself is played
// by the simulated back on its pins; the core needs a body plug-in).
const std::string kLodenBundle = std::string(TARVIK_PLUGIN_DIR) + "/CameraBacks/Loden.bundle";
const std::string kBodyBundle = std::string(TARVIK_PLUGIN_DIR) + "/camerahub-tests/CCTestBody.bundle";

constexpr std::uint16_t kSerial = 0x00E2;

// The longest a capture may take here before the test calls it a hang.
constexpr std::chrono::milliseconds kCaptureLimit{60000};

HCAcquisitionCallbackIF* const kAcquisition = reinterpret_cast<HCAcquisitionCallbackIF*>(std::uintptr_t(0xE2E));

LodenEndToEnd* gInstance = nullptr;

// A failed test shows the end of the debug log, where the camera core and
// the plug-in said what went wrong.
class LogOnFailure : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (gInstance && test.result()->Failed())
            std::fprintf(stderr, "---- the end of the debug log ----\n%s\n", gInstance->LogTail().c_str());
    }
};

bool Ends(UInt32 status)
{
    return status == 5 || status > 0x10000;
}

} // namespace

// ---- the environment ----

LodenEndToEnd::LodenEndToEnd(Model model, std::function<void(SimLodenBack&)> change)
    : mModel(model), mChange(std::move(change))
{
}

LodenEndToEnd* LodenEndToEnd::Register(Model model, std::function<void(SimLodenBack&)> change)
{
    gInstance = new LodenEndToEnd(model, std::move(change));
    ::testing::AddGlobalTestEnvironment(gInstance);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogOnFailure);
    return gInstance;
}

LodenEndToEnd& LodenEndToEnd::Get()
{
    if (!gInstance)
        throw std::logic_error("no end-to-end environment registered");
    return *gInstance;
}

void LodenEndToEnd::SetUp()
{
    // IsoCam's own diagnostic lines stay off.
    setenv("ISOCAM_DIAGNOSTICS", "0", 0);
    SimBus::Instance().Reset();
    SimBus::Instance().SetTimeScale(BusPace::kTests);
    mLog = std::make_unique<LogCapture>();
    LogCapture::AllChannelsOn();

    // The plug-in folders hold links to the built bundles, so the core loads
    // exactly the Loden back and the test body.
    mFolder = std::make_unique<TempFolder>();
    const std::string backs = *mFolder / "CameraBacks";
    const std::string bodies = *mFolder / "CameraBodies";
    std::filesystem::create_directory(backs);
    std::filesystem::create_directory(bodies);
    std::filesystem::create_directory_symlink(kLodenBundle, backs + "/Loden.bundle");
    std::filesystem::create_directory_symlink(kBodyBundle, bodies + "/CCTestBody.bundle");
    mLayerCallback = std::make_unique<TestLayerCallback>(backs, bodies);
    CCLayer::Init(*mLayerCallback);
    mStarted = true;
    // The plug-in's channels, which its manager turns off as it loads.
    for (unsigned int channel = 0; channel < 4; ++channel)
        SetDebugChannel(GetDebugContext(tk_fourcc("lDnB")), channel, 1);
    CCLayer::GetCameraMgr().SetCallback(&mManager);

    Attach();
}

void LodenEndToEnd::Replug()
{
    mCamera = nullptr;
    Attach();
}

void LodenEndToEnd::Attach()
{
    auto back = std::make_unique<SimLodenBack>(mModel);
    if (mChange) {
        mChange(*back);
        back->Rebuild();
    }
    mGuid = SimLodenBack::Guid(mModel, kSerial);
    mSim = std::make_shared<SimCamera>(mGuid, std::move(back));
    const std::size_t cameras = mManager.New().size();
    const auto plugged = std::chrono::steady_clock::now();
    SimBus::Instance().Plug(mSim);
    ASSERT_TRUE(WaitUntil([&] { return mManager.New().size() > cameras; }, std::chrono::milliseconds(30000)))
        << "the back never appeared as a camera\n"
        << LogTail();
    mAttachTime =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - plugged);
    mCamera = CCCameraMgr::GetInstance().GetCamera(mGuid);
    ASSERT_NE(mCamera, nullptr);
    mCamera->SetCallback(&mEvents);
    ASSERT_TRUE(mCamera->ConnectCamera()) << LogTail();
    ASSERT_EQ(mCamera->SelectBody(tk_fourcc("TBDY")), 0) << LogTail();
}

void LodenEndToEnd::TearDown()
{
    if (mStarted)
        CCLayer::Exit();
    mStarted = false;
    mCamera = nullptr;
    mSim.reset();
    SimBus::Instance().Reset();
    mLayerCallback.reset();
    mFolder.reset();
    mLog.reset();
}

void LodenEndToEnd::Edit(const std::function<void(SimLodenBack&)>& change) const
{
    mSim->WithPersonality([&change](SimPersonality& p) { change(static_cast<SimLodenBack&>(p)); });
}

SimLodenReadout LodenEndToEnd::ReadoutOf(std::uint32_t slot) const
{
    return Read<SimLodenReadout>([slot](SimLodenBack& back) { return back.Readout(slot); });
}

SimLodenScene::Shot LodenEndToEnd::LastShot() const
{
    return Read<SimLodenScene::Shot>([](SimLodenBack& back) { return back.LastShot(); });
}

std::string LodenEndToEnd::LogTail(std::size_t bytes) const
{
    if (!mLog)
        return {};
    const std::string log = mLog->Contents();
    return log.size() > bytes ? log.substr(log.size() - bytes) : log;
}

// ---- captures ----

std::vector<UInt32> CaptureResult::Statuses() const
{
    std::vector<UInt32> statuses;
    for (const CameraEvent& event : events)
        statuses.push_back(event.status);
    return statuses;
}

std::vector<CameraEvent> ReadyEventsAfter(RecordingCamera& events, const char* name, std::size_t before)
{
    std::vector<CameraEvent> found = events.Named(name);
    found.erase(found.begin(), found.begin() + std::ptrdiff_t(std::min(before, found.size())));
    return found;
}

std::size_t CaptureDriver::Enable()
{
    mCore.Camera().PrepareAcquisition();
    mSizeReports = mCore.Events().Named("ImageBufferSizeChanged").size();
    mCore.Camera().EnableAcquisition(&mSize);
    mEnabled = true;
    return mSize;
}

void CaptureDriver::Disable()
{
    mSize = 0;
    mEnabled = false;
    mCore.Camera().DisableAcquisition();
}

CaptureDriver::~CaptureDriver()
{
    // A test that failed half-way leaves the next one a disabled camera.
    if (mEnabled) {
        try {
            Disable();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "disabling after the test: " << error.what();
        }
    }
}

CaptureResult CaptureDriver::Await(const char* name, CaptureResult result)
{
    const std::size_t before = result.before;
    RecordingCamera& events = mCore.Events();
    const bool ended = WaitUntil(
        [&] {
            const std::vector<CameraEvent> seen = ReadyEventsAfter(events, name, before);
            return !seen.empty() && Ends(seen.back().status);
        },
        kCaptureLimit);
    result.events = ReadyEventsAfter(events, name, before);
    EXPECT_TRUE(ended) << name << " never ended; statuses " << ::testing::PrintToString(result.Statuses()) << "\n"
                       << mCore.LogTail();
    return result;
}

std::size_t CaptureDriver::Size()
{
    // The hardware layer sizes its buffers by the back's last report.
    const std::vector<CameraEvent> reports = ReadyEventsAfter(mCore.Events(), "ImageBufferSizeChanged", mSizeReports);
    if (!reports.empty())
        mSize = std::size_t(reports.back().value);
    mSizeReports += reports.size();
    return mSize;
}

CaptureResult CaptureDriver::Begin(UInt32 shotIndex)
{
    CaptureResult result;
    result.buffer.assign(Size(), 0xEE);
    result.before = mCore.Events().Named("ImageReady").size();
    mCore.Camera().StartAcquisition(CCBuffer{result.buffer.data(), result.buffer.size()}, kAcquisition, shotIndex);
    return result;
}

CaptureResult CaptureDriver::Finish(CaptureResult started)
{
    return Await("ImageReady", std::move(started));
}

CaptureResult CaptureDriver::Start(UInt32 shotIndex)
{
    return Finish(Begin(shotIndex));
}

CaptureResult CaptureDriver::BlackRef(double integrationTime)
{
    CaptureResult result;
    result.buffer.assign(Size(), 0xEE);
    result.before = mCore.Events().Named("BlackRefReady").size();
    mCore.Camera().GetBlackRef(CCBuffer{result.buffer.data(), result.buffer.size()}, integrationTime);
    return Await("BlackRefReady", std::move(result));
}

SimCamera::SentFrame CaptureDriver::LastSentFrame() const
{
    const std::vector<SimCamera::SentFrame> frames = mCore.Sim().SentFrames();
    return frames.empty() ? SimCamera::SentFrame{} : frames.back();
}

::testing::AssertionResult PixelsAreTheFrames(const std::vector<UInt8>& buffer, const SimLodenReadout& readout,
                                              const SimCamera::SentFrame& frame)
{
    if (!frame.data)
        return ::testing::AssertionFailure() << "the back sent no frame";
    const std::size_t header = readout.HeaderBytes();
    const std::size_t bytes = std::size_t(readout.Width()) * readout.Height() * readout.BytesPerPixel();
    if (bytes == 0)
        return ::testing::AssertionFailure() << "the readout has no pixels";
    if (frame.data->size() < header + bytes)
        return ::testing::AssertionFailure() << "the frame holds " << frame.data->size()
                                             << " bytes, its readout needs " << header + bytes;
    if (buffer.size() < bytes)
        return ::testing::AssertionFailure() << "the buffer holds " << buffer.size() << " bytes, the image needs "
                                             << bytes;
    const std::uint8_t* const pixels = frame.data->data() + header;
    for (std::size_t i = 0; i < bytes; ++i)
        if (buffer[i] != pixels[i])
            return ::testing::AssertionFailure() << "byte " << i << " differs: " << int(buffer[i])
                                                 << " in the buffer, " << int(pixels[i]) << " in the frame";
    return ::testing::AssertionSuccess();
}

std::size_t InPackets(std::uint64_t bytes)
{
    const std::uint64_t payload = LodenEndToEnd::Get().Sim().GetConfig().payload;
    return std::size_t((bytes + payload - 1) / payload * payload);
}

::testing::AssertionResult InfoTellsTheReadout(const CCImageInfo& info, const SimLodenReadout& readout)
{
    if (info.dimX == readout.Width() && info.dimY == readout.Height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the image is " << info.dimX << " x " << info.dimY
                                         << ", the back read out " << readout.Width() << " x " << readout.Height();
}

// ---- the back's area of interest ----

namespace {

// Registers of the area: start and stop column, start and stop row.
constexpr std::uint8_t kAreaRegisters[4] = {64, 65, 66, 67};

} // namespace

BackArea::BackArea(LodenEndToEnd& core, std::uint32_t frame, std::uint16_t x, std::uint16_t y,
                   std::uint16_t width, std::uint16_t height)
    : mCore(core), mFrame(frame)
{
    mCore.Edit([this](SimLodenBack& back) {
        for (std::size_t i = 0; i < 4; ++i)
            mOld[i] = back.features.Find(kAreaRegisters[i])->value[mFrame];
    });
    Put({x, std::uint16_t(x + width), y, std::uint16_t(y + height)});
}

BackArea::~BackArea()
{
    Put(mOld);
}

void BackArea::Put(const std::array<std::uint16_t, 4>& values) const
{
    mCore.Edit([&](SimLodenBack& back) {
        for (std::size_t i = 0; i < 4; ++i) {
            SimFrameFeatures::Feature feature = *back.features.Find(kAreaRegisters[i]);
            feature.value[mFrame] = values[i];
            back.features.Add(feature);
        }
    });
}

// ---- multi-shot captures ----

void ExpectMultishot(LodenEndToEnd& core, TKType mode, UInt32 shots)
{
    const BackArea area(core, 0, 1000, 2000, 96, 64);
    CaptureDriver driver(core);
    core.Camera().SetAcquisitionMode(mode);
    core.Camera().SetIntegrationTime(0.02);
    driver.Enable();
    const SimLodenReadout readout = core.ReadoutOf(0);
    ASSERT_EQ(readout.Width(), 96u);
    std::set<std::pair<std::int32_t, std::int32_t>> shifts;
    for (UInt32 shot = 0; shot < shots; ++shot) {
        SCOPED_TRACE(shot);
        const CaptureResult result = driver.Start(shot);
        const SimCamera::SentFrame frame = driver.LastSentFrame();
        const SimLodenScene::Shot seen = core.LastShot();
        EXPECT_EQ(result.Statuses(), (std::vector<UInt32>{1, 2, 3, 4, 5}));
        if (result.events.empty())
            continue;
        const CCRawImage& image = result.Image();
        EXPECT_EQ(image.imageInfo.acquisitionMode, mode);
        EXPECT_TRUE(InfoTellsTheReadout(image.imageInfo, readout));
        EXPECT_TRUE(PixelsAreTheFrames(result.buffer, readout, frame));
        EXPECT_EQ(image.metaData.numShots, shots);
        EXPECT_EQ(image.metaData.multishotIndex, shot);
        // The scene moved by the cell the metadata names.
        EXPECT_EQ(seen.shiftX, std::int32_t(image.metaData.shotPosition[0]));
        EXPECT_EQ(seen.shiftY, std::int32_t(image.metaData.shotPosition[1]));
        shifts.insert({seen.shiftX, seen.shiftY});
    }
    driver.Disable();
    core.Camera().SetAcquisitionMode(tk_fourcc("1Sht"));
    EXPECT_EQ(shifts.size(), shots);
}
