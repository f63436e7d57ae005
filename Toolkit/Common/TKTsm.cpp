#include "TKTsm.h"

#include "TKString.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct TsmEntry {
    TKString name;
    TKTsmHandler handler;
};

// The registry's lock is never held while a handler runs, so a handler may
// itself send, install or remove.
struct Registry {
    std::mutex lock;
    std::vector<TsmEntry> entries;

    std::vector<TsmEntry>::iterator find(const TKString& name)
    {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const TsmEntry& entry) { return entry.name.Compare(name, true) == 0; });
    }
};

Registry& registry()
{
    static auto* r = new Registry; // outlives every library's shutdown
    return *r;
}

} // namespace

extern "C" bool TKTsmInstallHandler(const char* name, TKTsmHandler handler)
{
    const TKString key(name);
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.find(key) != r.entries.end())
        return false;
    r.entries.push_back(TsmEntry{key, handler});
    return true;
}

extern "C" TKTsmHandler TKTsmGetHandler(const char* name)
{
    const TKString key(name);
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.find(key);
    return it == r.entries.end() ? nullptr : it->handler;
}

extern "C" bool TKTsmRemoveHandler(const char* name)
{
    const TKString key(name);
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.find(key);
    if (it == r.entries.end())
        return false;
    r.entries.erase(it);
    return true;
}

extern "C" bool TKTsmSendMessage(const char* name, const char* message)
{
    const TKTsmHandler handler = TKTsmGetHandler(name);
    if (!handler)
        return false;
    handler(message);
    return true;
}
