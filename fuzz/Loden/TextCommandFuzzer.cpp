// The Loden back manager's "Loden" text commands: each line of the input is
// one command. A command naming a back by its GUID reaches the back's own
// handler when a back of that GUID is known, and the invalid back otherwise.
#include "DebugLogOff.h"
#include "BackMgr_Loden.h"
#include "TextCommands.h"

namespace {

const bool gStarted = [] {
    BackMgr_Loden::GetInstance();
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)gStarted;
    SendTextCommands("Loden", data, size);
    return 0;
}
