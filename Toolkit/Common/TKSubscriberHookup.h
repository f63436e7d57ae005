// A subscriber of the switchboard: a topic name, a priority and the
// notification that receives each argument posted to the topic. The
// subscribing code derives from it.
#pragma once

#include "TKExport.h"

#include <cstdint>

class TK_EXPORT TKSubscriberHookup {
public:
    // The topic text must outlive the subscription.
    TKSubscriberHookup(const char* topic, std::int64_t priority);
    TKSubscriberHookup(const TKSubscriberHookup&) = delete;
    TKSubscriberHookup& operator=(const TKSubscriberHookup&) = delete;
    virtual ~TKSubscriberHookup();

    virtual void Notify(const void* argument) = 0;

    const char* mTopic;
    TKSubscriberHookup* mNext; // the next subscriber of the same topic
    std::int64_t mPriority;
};
