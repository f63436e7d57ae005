// Clients of the front library in tests: each registers its own general
// callback user value; every event is written, with the client that got it,
// into one log shared by the clients, in the order the calls happened.
#pragma once

#include "IsoCamTypes.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

struct GeneralEvent {
    const void* client = nullptr;
    fuint status = 0;
    fuint nodes = 0;
    fuint cameras = 0;
    fuint64 guid = 0;
};

inline bool operator==(const GeneralEvent& a, const GeneralEvent& b)
{
    return a.client == b.client && a.status == b.status && a.nodes == b.nodes && a.cameras == b.cameras &&
           a.guid == b.guid;
}

class ClientLog;

struct Client {
    explicit Client(ClientLog& l) : log(&l) {}
    ClientLog* log;
    // Run inside the callback, after the event is logged.
    std::function<void(const GeneralEvent&)> hook;
};

class ClientLog {
public:
    static void Callback(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid)
    {
        auto* client = static_cast<Client*>(user);
        const GeneralEvent event{client, status, nodes, cameras, guid};
        client->log->Add(event);
        if (client->hook)
            client->hook(event);
    }

    void Add(const GeneralEvent& event)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(event);
        mChanged.notify_all();
    }

    std::vector<GeneralEvent> Events()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEvents;
    }

    std::vector<GeneralEvent> Of(const Client& client)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<GeneralEvent> out;
        for (const GeneralEvent& e : mEvents)
            if (e.client == &client)
                out.push_back(e);
        return out;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.clear();
    }

    // Waits until the client got an event of this status and GUID.
    bool WaitFor(const Client& client, fuint status, fuint64 guid,
                 std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, limit, [&] {
            for (const GeneralEvent& e : mEvents)
                if (e.client == &client && e.status == status && e.guid == guid)
                    return true;
            return false;
        });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<GeneralEvent> mEvents;
};
