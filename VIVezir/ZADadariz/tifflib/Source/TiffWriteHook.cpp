#include "TiffWriteHook.h"

namespace TiffWriteHook {

namespace {
Callback g_callback = nullptr;
}

void Set(Callback callback) { g_callback = callback; }

void BeforeWrite()
{
    if (g_callback != nullptr)
        g_callback();
}

} // namespace TiffWriteHook
