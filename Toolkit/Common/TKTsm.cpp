#include "TKTsm.h"

#include "TKString.h"

#include <memory>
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
    std::vector<std::unique_ptr<TsmEntry>> entries;

    std::vector<std::unique_ptr<TsmEntry>>::iterator find(const TKString& name)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->name.Compare(name, true) == 0)
                return it;
        }
        return entries.end();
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
    r.entries.push_back(std::make_unique<TsmEntry>(TsmEntry{key, handler}));
    return true;
}

extern "C" TKTsmHandler TKTsmGetHandler(const char* name)
{
    const TKString key(name);
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.find(key);
    return it == r.entries.end() ? nullptr : (*it)->handler;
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
