#include "TKSubscriberHookup.h"

TKSubscriberHookup::TKSubscriberHookup(const char* topic, std::int64_t priority)
    : mTopic(topic), mNext(nullptr), mPriority(priority)
{
}

TKSubscriberHookup::~TKSubscriberHookup() = default;
