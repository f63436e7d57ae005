#include "LodenBackFixture.h"

#include "TKFourCC.h"

#include <cstdlib>

namespace {

// IsoCam's own diagnostic lines stay off unless asked for.
const bool gQuiet = [] {
    setenv("ISOCAM_DIAGNOSTICS", "0", 0);
    return true;
}();

void IgnoreGeneral(FireC_GEN_STATUS, fusrval, fuint, fuint, fuint64) {}

} // namespace

void LodenBack::SetUp()
{
    (void)gQuiet;
    SimBus::Instance().Reset();
    SimBus::Instance().SetTimeScale(0.01);
    ASSERT_EQ(FireC_Init(&mFireWire, &IgnoreGeneral, nullptr), FireC_RES_OK);
    initialised = true;
}

void LodenBack::TearDown()
{
    camera.reset();
    if (initialised) {
        EXPECT_EQ(FireC_Exit(mFireWire), FireC_RES_OK);
    }
    sim.reset();
    SimBus::Instance().Reset();
}

void LodenBack::Plug(SimLodenBack::Model model, const std::function<void(SimLodenBack&)>& change)
{
    std::unique_ptr<SimLodenBack> back = MakeBack(model);
    if (change) {
        change(*back);
        back->Rebuild();
    }
    // Each back of a test has a serial of its own: IsoCam keeps the record of
    // a pulled back, and a new back under its GUID is listed a moment before
    // it can be opened.
    guid = SimLodenBack::Guid(model, std::uint16_t(kSerial + mPlugged++));
    sim = std::make_shared<SimCamera>(guid, std::move(back));
    SimBus::Instance().Plug(sim);
    ASSERT_TRUE(WaitUntil([this] {
        fuint count = 1;
        fuint64 found = guid;
        return FireC_FindCameras(~0ull, &count, &found) == FireC_RES_OK && count == 1;
    }));
}

void LodenBack::Unplug()
{
    camera.reset();
    SimBus::Instance().Unplug(guid);
    ASSERT_TRUE(WaitUntil([this] {
        fuint count = 1;
        fuint64 found = guid;
        return FireC_FindCameras(~0ull, &count, &found) == FireC_RES_OK && count == 0;
    }));
}

void LodenBack::Edit(const std::function<void(SimLodenBack&)>& change)
{
    sim->WithPersonality([&change](SimPersonality& p) { change(static_cast<SimLodenBack&>(p)); });
}

Camera& LodenBack::Handle()
{
    if (!camera)
        camera = std::make_unique<Camera>(guid);
    return *camera;
}

void LodenBack::Connected(SimLodenBack::Model model, const std::function<void(SimLodenBack&)>& change)
{
    Plug(model, change);
    ASSERT_EQ(Handle().Connect(nullptr, nullptr), FireC_RES_OK);
}

LodenLog::LodenLog() : mFile(mFolder / "debug.log")
{
    SetDebugLogFile(PathOf(mFile));
    CreateDebugContext(tk_fourcc("lDnB"));
    for (unsigned int channel = 1; channel < 4; ++channel)
        SetDebugChannel(GetDebugContext(tk_fourcc("lDnB")), channel, 1);
}

LodenLog::~LodenLog()
{
    CloseDebugContext(tk_fourcc("lDnB"));
    SetDebugLogFile(TKPath());
}
