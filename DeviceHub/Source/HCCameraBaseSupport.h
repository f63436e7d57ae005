// What the camera object's source files share: the source name of its log
// lines and the preparation of the records that cross to the camera core.
// Internal to the library.
#pragma once

#include "HCBufferIF.h"
#include "HCConversion.h"

namespace HCCameraBaseSupport {

// The source name under which the camera's assertions and log lines appear.
constexpr const char* kSource = "Source/HCCameraBase";

// A record fetched from the camera core: it starts as the camera core's
// default, is filled by the call and converted; the caller's record is written
// only when all went well.
template <class Core, class Own, class Fill> void fetchRecord(Own& out, Fill&& fill)
{
    HCRecordWrapper<Core> record;
    fill(static_cast<Core&>(record));
    out = HCConvert(static_cast<const Core&>(record));
}

// The camera core's descriptor of a caller's memory: its first byte and its
// size cut to 32 bits (the buffer is asked for both first).
inline CCBuffer bufferRecord(const HCBufferIF& memory)
{
    return HCConvert(HCBuffer{memory.Buffer(), memory.Size()});
}

} // namespace HCCameraBaseSupport
