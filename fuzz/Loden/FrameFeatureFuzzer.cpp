// Frame-feature descriptions and values as a back answers them: the back
// lists arbitrary features (ids, bounds, writable masks, a value per frame
// slot) and sub-actions, and may state wrong answer lengths or fail a query.
// IsoCam's frame queries read the answers; the device handle's frame sets and
// the frame-feature model (its description cache, values, derived settings
// and the write-back of those settings) are built from them.
//
// Input: a byte of flags (bit 0: state the next answer length, bit 1: fail
// the next query, bit 2: a frame slot index for the model past the three,
// bit 3: write the settings back as interim, bits 0-1 and 4-5: the binning
// asked of the model),
// the stated length, the failing success byte, the count of sub-action bytes
// and those bytes, then features of 9 bytes each: id, minimum, maximum, mask
// and a value (16 bits each, little-endian; the value of slot s is the value
// plus s).
#include "DebugLogOff.h"
#include "FrameFeatures.h"
#include "LodenBackFixture.h"
#include "StartedFixture.h"

#include <cstring>
#include <vector>

namespace {

StartedFixture<LodenBack>& World()
{
    static StartedFixture<LodenBack> world([](LodenBack& w) { w.Connected(); });
    world.Require(world.camera && world.camera->IsConnected());
    return world;
}

std::uint16_t LE16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    auto& world = World();
    const std::uint8_t flags = data[0];
    const std::size_t subActions = std::min<std::size_t>(data[3] % 16, size - 4);
    const std::vector<std::uint8_t> actions(data + 4, data + 4 + subActions);
    std::vector<SimFrameFeatures::Feature> features;
    for (std::size_t at = 4 + subActions; at + 9 <= size; at += 9) {
        SimFrameFeatures::Feature feature;
        feature.id = data[at];
        feature.min = LE16(data + at + 1);
        feature.max = LE16(data + at + 3);
        feature.mask = LE16(data + at + 5);
        for (std::uint32_t s = 0; s < SimFrameFeatures::kFrames; ++s)
            feature.value[s] = std::uint16_t(LE16(data + at + 7) + s);
        features.push_back(feature);
    }
    world.Edit([&](SimLodenBack& back) {
        back.features.Clear();
        for (const SimFrameFeatures::Feature& feature : features)
            back.features.Add(feature);
        back.features.SetSubActions(actions);
    });
    world.sim->UpdateFaults([&](SimFaults& faults) {
        faults.frameAnswerLength = (flags & 1) ? data[1] : 0;
        faults.frameSuccess = (flags & 2) ? data[2] : 0;
    });

    Camera& camera = *world.camera;
    if (camera.UpdateFrameFeatures() == FireC_RES_OK)
        camera.ConfigureFrames();
    FrameFeatures::UpdateDescriptions(world.guid, 1);
    TKList<FrameFeatures::FrameFeature> described;
    FrameFeatures::GetDescriptions(world.guid, described);
    FrameFeatures model(world.guid, (flags & 4) ? 3 : flags % 3);
    FrameFeatures::DataFlags all;
    std::memset(&all, 0xFF, sizeof all);
    model.SetData(model.GetData(), all);
    // Settings changed within what the back describes, so that the changed
    // features are written back.
    model.SetFrameHeaderEnabled(model.IsFrameHeaderEnabled(0) ? 0 : 1);
    model.SetFrameTailEnabled(model.IsFrameTailEnabled(0) ? 0 : 1);
    model.SetBinningFactor(std::uint16_t(1 + flags % 4), std::uint16_t(1 + (flags >> 4) % 4));
    model.Flush((flags >> 3) & 1);

    world.sim->UpdateFaults([](SimFaults& faults) {
        faults.frameAnswerLength = 0;
        faults.frameSuccess = 0;
    });
    return 0;
}
