// The shading worker through the harness queue over a camera-core camera
// double that serves the back's geometry, its white reference and its
// linearisation factors. Expected images come from the shading kernels run
// over the whole image as one tile, and, for a flat field, from a model of
// the sensor in double precision.
#include "HCShadingWorkerFixture.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kLevel = 0.25; // the flat field, as a share of the white reference
constexpr std::array<double, 4> kWhitePeak{12000.0, 14000.0, 13000.0, 9000.0};

// A sensor seen through 20 % vignetting with a dark level per pixel that
// grows linearly with the integration time.
struct Sensor {
    std::uint32_t width = 0, height = 0;
    std::vector<double> white, dark0, darkPerSecond;

    Sensor(std::uint32_t w, std::uint32_t h) : width(w), height(h)
    {
        std::mt19937 random(4113);
        std::uniform_real_distribution<double> dark(100.0, 1500.0);
        std::uniform_real_distribution<double> slope(20.0, 60.0);
        const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
        const double farthest = std::max(cx * cx + cy * cy, 1.0);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const double r2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / farthest;
                white.push_back(kWhitePeak[2 * (y % 2) + x % 2] * (1.0 - 0.2 * r2));
                dark0.push_back(dark(random));
                darkPerSecond.push_back(slope(random));
            }
    }
    Plane WhiteRef() const
    {
        Plane plane;
        for (double v : white)
            plane.push_back(static_cast<std::uint16_t>(std::lround(v)));
        return plane;
    }
    Plane Capture(double time, double level) const
    {
        Plane plane;
        for (std::size_t i = 0; i < white.size(); ++i)
            plane.push_back(static_cast<std::uint16_t>(std::lround(dark0[i] + darkPerSecond[i] * time + level * white[i])));
        return plane;
    }
};

class ShadingWorker : public ShadingWorkerFixture {
protected:
    void SetUp() override
    {
        ShadingWorkerFixture::SetUp();
        Geometry(64, 48);
    }
    // A sensor of that size; its white reference is the camera's.
    void Geometry(std::uint32_t w, std::uint32_t h)
    {
        mSensor = Sensor(w, h);
        Serve(w, h, mSensor.WhiteRef());
    }
    HCImage* BlackRef(double time) { return Image(mSensor.Capture(time, 0.0), time, HCImage::kTypeBlackRef, W(), H()); }
    HCCorrectionData* Flat(double time, const std::vector<HCImage*>& blacks, double gain = 1.0)
    {
        return Data(Image(mSensor.Capture(time, kLevel), time, HCImage::kTypeImage, W(), H(), gain), blacks);
    }

    Sensor mSensor{2, 2};
};

struct Stats {
    double mean, variation;
};

std::array<Stats, 4> PerColour(const Plane& plane, std::uint32_t w, std::uint32_t h)
{
    std::array<Stats, 4> stats{};
    for (unsigned c = 0; c < 4; ++c) {
        double sum = 0, squares = 0, n = 0;
        for (std::uint32_t y = c / 2; y < h; y += 2)
            for (std::uint32_t x = c % 2; x < w; x += 2) {
                const double v = plane[std::size_t(y) * w + x];
                sum += v;
                squares += v * v;
                ++n;
            }
        const double mean = sum / n;
        stats[c] = {mean, std::sqrt(std::max(squares / n - mean * mean, 0.0)) / mean};
    }
    return stats;
}

// A flat field shaded on several job threads comes out flat on the aim, on
// the direct and on the table path, and exactly as the kernels shade the
// whole image in one piece.
TEST_F(ShadingWorker, FlatFieldComesOutFlatOnTheAimOnBothPaths)
{
    HCImage* const black0 = BlackRef(0.5);
    HCImage* const black1 = BlackRef(2.0);
    const HCShadingHistogram::Levels aims = HCShadingHistogram::WhiteAims(mWhite.data(), W(), H(), kDepth);
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "table" : "direct");
        Command(table ? "ShadingTable on" : "ShadingTable off");
        HCCorrectionData* const data = Flat(1.0, {black0, black1});
        const Plane raw = Pixels(data);
        Run(data);
        const Plane shaded = Pixels(data);
        EXPECT_EQ(shaded, Expected(data, raw, table));
        const std::array<Stats, 4> before = PerColour(raw, W(), H());
        const std::array<Stats, 4> after = PerColour(shaded, W(), H());
        for (unsigned c = 0; c < 4; ++c) {
            SCOPED_TRACE(c);
            EXPECT_GE(before[c].variation, 0.10);
            EXPECT_LE(after[c].variation, 0.005);
            const double truth = aims[c] * kLevel + 50;
            EXPECT_NEAR(after[c].mean, truth, truth * 0.01);
        }
        EXPECT_EQ(Meta(data).IsShaded, 1u);
        EXPECT_EQ(Meta(data).BlackOffset, 50);
        EXPECT_EQ(data->GetShaderInfo().Enabled, 1);
        EXPECT_EQ(data->GetShaderInfo().BlackOffset, 50);
        EXPECT_TRUE(data->GetImage()->GetMemory().IsValid());
    }
    EXPECT_EQ(mQueue->EndWords(2), (std::vector<unsigned>{eHCCorrectionImageDone, eHCCorrectionFinal}));
}

// Tiles are whole row pairs: with fewer row pairs than tiles some are
// empty, and an odd last row is in none and stays as it was; tracking a
// pixel changes no value.
TEST_F(ShadingWorker, TilesCoverWholeRowPairsWhateverTheGeometry)
{
    const struct {
        std::uint32_t w, h;
        bool track;
    } cases[] = {{8, 2, false}, {8, 3, false}, {6, 13, true}, {64, 47, true}, {64, 48, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Geometry(c.w, c.h);
        Command(c.track ? "Track 3,2 on" : "Track off");
        HCCorrectionData* const data = Flat(1.0, {BlackRef(0.5), BlackRef(2.0)});
        const Plane raw = Pixels(data);
        Run(data);
        const Plane shaded = Pixels(data);
        EXPECT_EQ(shaded, Expected(data, raw, false));
        EXPECT_EQ(Meta(data).IsShaded, 1u);
        if (c.h % 2 != 0) {
            EXPECT_TRUE(std::equal(raw.end() - c.w, raw.end(), shaded.end() - c.w));
        }
        if (c.track) {
            EXPECT_NE(Take().find("HCShading::ShadeImageValueTSM"), std::string::npos);
        }
    }
}

// An image that the worker cannot shade goes on unchanged and not marked
// shaded; a gain of 0 counts as 1.
TEST_F(ShadingWorker, ImagesThatCannotBeShadedGoOnUnshaded)
{
    const Plane flat = mSensor.Capture(1.0, kLevel);
    const struct {
        const char* name;
        std::function<HCCorrectionData*()> make;
        bool shaded;
    } cases[] = {
        {"binned image", [&] {
             return Data(Image(Plane(flat.begin(), flat.begin() + flat.size() / 2), 1.0, HCImage::kTypeImage, W() / 2, H()),
                         {BlackRef(0.5), BlackRef(2.0)});
         }, false},
        {"record larger than its memory", [&] {
             return Data(Image(Plane(flat.begin(), flat.begin() + flat.size() / 2), 1.0, HCImage::kTypeImage, W(), H()),
                         {BlackRef(0.5), BlackRef(2.0)});
         }, false},
        {"black reference of a region", [&] {
             return Data(Image(flat, 1.0, HCImage::kTypeImage, W(), H()),
                         {Image(Plane(W() * 2, 500), 0.5, HCImage::kTypeBlackRef, W(), 2)});
         }, false},
        {"destination of its own", [&] {
             HCCorrectionData* const data = Flat(1.0, {BlackRef(0.5)});
             HCMemoryIF* const other = HCMemoryMgr::GetInstance().Get(flat.size() * 2, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
             std::memcpy(other->GetBuffer(), flat.data(), flat.size() * 2);
             other->SetValid();
             data->SetMemory(HCCorrectionData::eDestination, other);
             other->Unlock();
             other->Release();
             return data;
         }, false},
        {"gain 0", [&] { return Flat(1.0, {BlackRef(0.5), BlackRef(2.0)}, 0.0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HCCorrectionData* const data = c.make();
        const Plane raw = Pixels(data);
        Take();
        Run(data);
        EXPECT_EQ(Meta(data).IsShaded, c.shaded ? 1u : 0u);
        EXPECT_EQ(data->GetShaderInfo().Enabled, c.shaded ? 1 : 0);
        if (c.shaded) {
            EXPECT_EQ(Meta(data).BlackOffset, 50);
            EXPECT_EQ(Pixels(data), Expected(data, raw, false));
        } else {
            EXPECT_EQ(Meta(data).BlackOffset, 0);
            EXPECT_EQ(Pixels(data), raw);
        }
    }
}

// A camera that fails to deliver its white reference when correction comes
// into use: the failure stays inside the hook, the camera's change goes on,
// and images go on unshaded.
TEST_F(ShadingWorker, WhiteReferenceFailureStaysInTheHook)
{
    mWhiteRefFails = true;
    mCamera->DisableStatus(eHCStatusAcquisitionEnabled);
    EXPECT_NO_THROW(mCamera->EnableStatus(eHCStatusAcquisitionEnabled));
    EXPECT_TRUE(mCamera->IsStatusEnabled(eHCStatusAcquisitionEnabled));
    HCCorrectionData* const data = Flat(1.0, {BlackRef(0.5), BlackRef(2.0)});
    const Plane raw = Pixels(data);
    Run(data);
    EXPECT_EQ(Pixels(data), raw);
    EXPECT_EQ(Meta(data).IsShaded, 0u);
}

// With shading switched off the image is untouched and described as not
// shaded.
TEST_F(ShadingWorker, ShadingOffLeavesTheImageAndSaysSo)
{
    Command("Shading off");
    HCCorrectionData* const data = Flat(1.0, {BlackRef(0.5), BlackRef(2.0)});
    const Plane raw = Pixels(data);
    Run(data);
    EXPECT_EQ(Pixels(data), raw);
    EXPECT_EQ(Meta(data).IsShaded, 0u);
    EXPECT_EQ(Meta(data).BlackOffset, 0);
    EXPECT_EQ(data->GetShaderInfo().Enabled, 0);
}

// The table is built again exactly when the integration time moves by more
// than 0.05 s, the gain changes or the black data change: a black reference
// whose pixels change under the same image shows which table was used.
TEST_F(ShadingWorker, TableIsBuiltAgainOnlyWhenTimeGainOrBlackDataChange)
{
    Command("ShadingTable on");
    HCImage* const black0 = BlackRef(0.5);
    HCImage* const black1 = BlackRef(2.0);
    Run(Flat(1.0, {black0, black1}));
    // What the table was built from: the reference's pixels and the time.
    Plane tablePixels = Pixels(*black0);
    double tableTime = 1.0;
    // The same reference (same id) with other pixels.
    auto* const pixels = static_cast<std::uint16_t*>(black0->GetMemory().GetBuffer());
    for (std::size_t i = 0; i < tablePixels.size(); ++i)
        pixels[i] = static_cast<std::uint16_t>(pixels[i] + 300);
    const Plane changed = Pixels(*black0);
    const struct {
        const char* name;
        double time, gain;
        bool newData, rebuilt;
    } cases[] = {
        {"time within 0.05", 1.04, 1.0, false, false},
        {"time beyond 0.05", 1.1, 1.0, false, true},
        {"same time again", 1.1, 1.0, false, false},
        {"gain changed", 1.1, 2.0, false, true},
        {"new black data", 1.1, 2.0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HCCorrectionData* const data = Flat(c.time, {black0, c.newData ? BlackRef(2.5) : black1}, c.gain);
        const Plane raw = Pixels(data);
        Run(data);
        if (c.rebuilt) {
            tablePixels = changed;
            tableTime = c.time;
        }
        std::memcpy(pixels, tablePixels.data(), tablePixels.size() * 2);
        const Plane expected = Expected(data, raw, true, HCShadingHistogram::eHistogram_Default, tableTime);
        std::memcpy(pixels, changed.data(), changed.size() * 2);
        EXPECT_EQ(Pixels(data), expected);
        EXPECT_EQ(Meta(data).IsShaded, 1u);
    }
}

// A stop asked during the table's build leaves the image not marked shaded
// and the table incomplete, so the next image builds it again. Tall tiles
// make the build most of the step's progress.
TEST_F(ShadingWorker, StoppedTableBuildIsBuiltAgainByTheNextImage)
{
    Geometry(16, 960);
    Command("ShadingTable on");
    Run(Flat(1.0, {BlackRef(0.5), BlackRef(2.0)}));
    HCImage* const black0 = BlackRef(0.4);
    HCImage* const black1 = BlackRef(1.8);
    mCallback->SetAnswer([](const CorrectionReport&) { return true; });
    HCCorrectionData* const stopped = Flat(1.0, {black0, black1});
    Run(stopped);
    mCallback->SetAnswer(nullptr);
    EXPECT_EQ(Meta(stopped).IsShaded, 0u);
    HCCorrectionData* const next = Flat(1.0, {black0, black1});
    const Plane raw = Pixels(next);
    Run(next);
    EXPECT_EQ(Pixels(next), Expected(next, raw, true));
    EXPECT_EQ(Meta(next).IsShaded, 1u);
}

// The console's replies and what each command changes.
TEST_F(ShadingWorker, CommandsSwitchAndReply)
{
    const struct {
        const char* command;
        const char* reply; // "" for none; "help" for the help text
    } cases[] = {
        {"Shading", "HCShading: Shading is on"},
        {"Shading ON", ""},
        {"Shading off", "HCShading: Shading is off"},
        {"Shading 2", "help"},
        {"Shading", "HCShading: Shading is off"},
        {"shading 1", "HCShading: Shading is on"},
        {"Linearization off", "HCShading: Linearization is off"},
        {"Linearization off", ""},
        {"ShadingTable on", "HCShading: usage of shading table is on"},
        {"ShadingTable on", "HCShading: usage of shading table is on"},
        {"Progress off", "HCShading: progress callback is disabled"},
        {"Progress 1", "HCShading: progress callback is enabled"},
        {"Histogram 2", "HCShading: fast histogram algorith is enabled"},
        {"Histogram exact", "HCShading: exact histogram algorith is enabled"},
        {"Histogram best", "help"},
        {"Track 120,80 on", "HCShading: Track is on at pos={x=120,y=80}"},
        {"Track y=81", "HCShading: Track is on at pos={x=120,y=81}"},
        {"Track 0x10 off", "HCShading: Track is off at pos={x=16,y=81}"},
        {"Track 1,2,3", "HCShading: Track is off at pos={x=1,y=2}"},
        {"Track z=5", "help"},
        {"Track x=abc", "HCShading: Track is off at pos={x=1,y=2}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Take();
        Command(c.command);
        const std::string log = Take();
        const std::string reply = c.reply;
        if (reply.empty())
            EXPECT_EQ(log.find("HCShading: "), std::string::npos) << log;
        else if (reply == "help")
            EXPECT_NE(log.find("Shading       [0|1|on|off]"), std::string::npos) << log;
        else
            EXPECT_NE(log.find(reply + "\n"), std::string::npos) << log;
    }
    // The dump shows the switches as the commands left them.
    Take();
    Command("Print");
    const std::string dump = Take();
    for (const char* line : {"mWidth=64,", "mHeight=48,", "mDepth=14,", "mIsShadingEnabled=1,",
                             "mTrackPos={x=1,y=2},", "mHistogramType=eHistogram_Exact,"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    // The table exists while it is in use.
    EXPECT_TRUE(mWorker->HasShadingTable());
    Command("ShadingTable off");
    EXPECT_FALSE(mWorker->HasShadingTable());
}

// "Histogram" measures the white aims again when the camera is connected;
// disconnected the aims stay until the next refresh.
TEST_F(ShadingWorker, HistogramCommandMeasuresTheAimsAgainWhenConnected)
{
    const auto exact = HCShadingHistogram::WhiteAims(mWhite.data(), W(), H(), kDepth, HCShadingHistogram::eHistogram_Exact);
    const auto fast = HCShadingHistogram::WhiteAims(mWhite.data(), W(), H(), kDepth, HCShadingHistogram::eHistogram_Fast);
    ASSERT_NE(exact, fast);
    EXPECT_EQ(mWorker->GetWhiteAims(), exact);
    mConnected = false;
    Command("Histogram fast");
    EXPECT_EQ(mWorker->GetWhiteAims(), exact);
    mConnected = true;
    Command("Histogram fast");
    EXPECT_EQ(mWorker->GetWhiteAims(), fast);
}

// The white reference comes from the chosen user shading file until the
// factory shading is chosen again.
TEST_F(ShadingWorker, UserShadingComesFromTheChosenFile)
{
    mUserWhite = Plane(mWhite.size(), 8000);
    EXPECT_FALSE(mWorker->GetUserShading().HasPath());
    const TKPath path(TKString("/tmp/user-shading.wref"));
    mWorker->SetUserShading(path);
    EXPECT_TRUE(mWorker->GetUserShading() == path);
    EXPECT_EQ(mLoadedFrom, "/tmp/user-shading.wref");
    EXPECT_EQ(mWorker->GetWhiteAims(), (HCShadingHistogram::Levels{8000, 8000, 8000, 8000}));
    mWorker->SetFactoryShading();
    EXPECT_FALSE(mWorker->GetUserShading().HasPath());
    EXPECT_EQ(mWorker->GetWhiteAims(), HCShadingHistogram::WhiteAims(mWhite.data(), W(), H(), kDepth));
}

// A user shading whose file holds another geometry than the back's does
// not shade: its white reference cannot cover the image.
TEST_F(ShadingWorker, UserShadingOfAnotherGeometryShadesNothing)
{
    mUserWhite = Plane(mWhite.size() / 4, 8000);
    {
        std::lock_guard<std::mutex> hold(mLock);
        mWhiteWidth = W() / 2;
        mWhiteHeight = H() / 2;
    }
    mWorker->SetUserShading(TKPath(TKString("/tmp/small.wref")));
    HCCorrectionData* const data = Flat(1.0, {BlackRef(0.5), BlackRef(2.0)});
    const Plane raw = Pixels(data);
    Take();
    Run(data);
    EXPECT_EQ(Pixels(data), raw);
    EXPECT_EQ(Meta(data).IsShaded, 0u);
    EXPECT_NE(Take().find("white reference is not a plane"), std::string::npos);
}

// Hooks and commands that come while a step runs change nothing under it
// and never wait for it: the next step makes the change first.
TEST_F(ShadingWorker, SetupChangesDuringAStepWaitForTheNextStep)
{
    std::atomic<bool> once{false};
    mCallback->SetAnswer([&](const CorrectionReport&) {
        // On the job thread, inside the step.
        if (!once.exchange(true))
            mWorker->OnCorrectionUnused();
        return false;
    });
    Command("Progress on");
    HCCorrectionData* const first = Flat(1.0, {BlackRef(0.5), BlackRef(2.0)});
    const Plane raw = Pixels(first);
    Run(first);
    mCallback->SetAnswer(nullptr);
    ASSERT_TRUE(once.load());
    EXPECT_EQ(Pixels(first), Expected(first, raw, false));
    EXPECT_TRUE(mWorker->HasWhiteRef());
    // The next step drops the white reference before it shades.
    HCCorrectionData* const second = Flat(1.0, {BlackRef(0.5), BlackRef(2.0)});
    Run(second);
    EXPECT_FALSE(mWorker->HasWhiteRef());
    EXPECT_EQ(Meta(second).IsShaded, 0u);
    // Correction used again: white reference and table are back.
    Refresh();
    EXPECT_TRUE(mWorker->HasWhiteRef());
}

// Table locks follow the calls one for one and are nothing while the table
// is off; the table's release leaves an unlock without table.
TEST_F(ShadingWorker, TableLocksFollowTheCalls)
{
    mWorker->LockTable(); // table off: nothing
    mWorker->UnlockTable();
    Command("ShadingTable on");
    mWorker->LockTable();
    mWorker->LockTable();
    mWorker->UnlockTable();
    mWorker->UnlockTable();
    mWorker->LockTable();
    mWorker->OnCorrectionUnused();
    mWorker->OnCorrectionUnused();
    EXPECT_FALSE(mWorker->HasShadingTable());
    EXPECT_THROW(mWorker->UnlockTable(), XAssertion);
}

// The table switched on during a step comes with the next step; a table
// lock taken before it exists is given back without touching it.
TEST_F(ShadingWorker, TableLockBeforeTheTableExistsGivesBackNothing)
{
    std::atomic<bool> once{false};
    mCallback->SetAnswer([&](const CorrectionReport&) {
        if (!once.exchange(true)) {
            Command("ShadingTable on");
            mWorker->LockTable();
        }
        return false;
    });
    Run(Flat(1.0, {BlackRef(0.5), BlackRef(2.0)}));
    mCallback->SetAnswer(nullptr);
    ASSERT_TRUE(once.load());
    EXPECT_FALSE(mWorker->HasShadingTable());
    HCCorrectionData* const data = Flat(1.0, {BlackRef(0.5), BlackRef(2.0)});
    const Plane raw = Pixels(data);
    Run(data);
    EXPECT_TRUE(mWorker->HasShadingTable());
    EXPECT_EQ(Pixels(data), Expected(data, raw, true));
    Take();
    EXPECT_NO_THROW(mWorker->UnlockTable());
    EXPECT_EQ(Take().find("Zero lock count"), std::string::npos);
}

// The hints follow the geometry: unchanged hints are not passed on, and the
// worker hands all of them back at its end.
TEST_F(ShadingWorker, CacheSizeHintsFollowTheGeometry)
{
    const std::uint64_t p = 64 * 48;
    ASSERT_FALSE(mHints.empty());
    EXPECT_EQ(mHints.back(), (std::array<std::uint64_t, 3>{8 * p, 3 * 2 * p + 8 * p, 3 * 2 * p + 8 * p}));
    const std::size_t count = mHints.size();
    Refresh();
    EXPECT_EQ(mHints.size(), count);
    Geometry(32, 48);
    ASSERT_EQ(mHints.size(), count + 1);
    EXPECT_EQ(mHints.back()[0], std::uint64_t(8 * 32 * 48 - 8 * p));
    std::array<std::uint64_t, 3> sum{};
    mQueue->StopThreads();
    mWorker.reset();
    mQueue.reset();
    for (const auto& hint : mHints)
        for (unsigned i = 0; i < 3; ++i)
            sum[i] += hint[i];
    EXPECT_EQ(sum, (std::array<std::uint64_t, 3>{0, 0, 0}));
}

// Commands that rebuild tables, sent while jobs shade: every image is shaded
// whole with one of the setups, never with a table half built.
TEST_F(ShadingWorker, CommandsDuringJobsLeaveEveryImageWhole)
{
    HCImage* const black0 = BlackRef(0.5);
    HCImage* const black1 = BlackRef(2.0);
    constexpr int kImages = 24;
    std::vector<HCCorrectionData*> datas;
    std::vector<Plane> raws;
    for (int i = 0; i < kImages; ++i) {
        datas.push_back(Flat(1.0 + 0.1 * (i % 3), {black0, black1}));
        raws.push_back(Pixels(datas.back()));
    }
    TKList<unsigned> types;
    types.Append(eHCWorkerShading);
    for (HCCorrectionData* data : datas)
        *mQueue += *new HCCorrectionJob(data, types, *mCallback, HCCorrectionJob::kPriorityImage);
    std::thread console([&] {
        static const char* const kCommands[] = {"ShadingTable off", "ShadingTable on", "Linearization off",
                                                "Linearization on", "Histogram fast", "Histogram exact"};
        for (int i = 0; i < 200; ++i)
            Command(kCommands[i % 6]);
    });
    mJobs += datas.size();
    mQueue->WaitForDone(mJobs);
    console.join();
    for (int i = 0; i < kImages; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Meta(datas[i]).IsShaded, 1u);
        const Plane shaded = Pixels(datas[i]);
        bool matches = false;
        for (const bool table : {false, true})
            for (const auto algorithm : {HCShadingHistogram::eHistogram_Exact, HCShadingHistogram::eHistogram_Fast})
                matches = matches || shaded == Expected(datas[i], raws[i], table, algorithm);
        EXPECT_TRUE(matches);
    }
}

} // namespace
