// The camera core's "CC" text commands: each line of the input is one
// command.
#include "DebugLogOff.h"
#include "CCLayer.h"
#include "CCLayerCallbackIF.h"
#include "TextCommands.h"

namespace {

// A hardware layer without plug-in folders: the text commands need none.
class NoPlugIns : public CCLayerCallbackIF {
public:
    bool GetPathForCameraBackPlugIns(TKString&) const override { return false; }
    bool GetPathForCameraBodyPlugIns(TKString&) const override { return false; }
};

const bool gStarted = [] {
    static NoPlugIns callback;
    CCLayer::Init(callback);
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)gStarted;
    SendTextCommands("CC", data, size);
    return 0;
}
