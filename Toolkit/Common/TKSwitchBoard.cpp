#include "TKSwitchBoard.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

TKSwitchBoard::HookupNode* TKSwitchBoard::sHooks = nullptr;
std::int64_t TKSwitchBoard::sCountHooks = 0;
TKCriticalSection TKSwitchBoard::sCriticalModify;
TKCriticalSection TKSwitchBoard::sCriticalPost;

namespace {

// The subscribers whose notification is running, innermost last (a
// notification may post again), and the thread that runs them: deliveries hold
// sCriticalPost, so only one thread delivers at a time. A subscriber is added
// here under sCriticalModify in the same step that finds it still listed, so
// an Unsubscribe that removed it either sees it here or prevents the delivery.
std::mutex sDeliveryLock;
std::condition_variable sDeliveryDone;
std::vector<const TKSubscriberHookup*> sDelivering;
std::thread::id sDeliverer;

bool isBeingDelivered(const TKSubscriberHookup* subscriber)
{
    return std::find(sDelivering.begin(), sDelivering.end(), subscriber) != sDelivering.end();
}

// Marks one delivery for its lifetime, also when the notification throws.
class DeliveryMark {
public:
    explicit DeliveryMark(const TKSubscriberHookup* subscriber)
    {
        const std::lock_guard<std::mutex> lock(sDeliveryLock);
        sDelivering.push_back(subscriber);
        sDeliverer = std::this_thread::get_id();
    }
    ~DeliveryMark()
    {
        {
            const std::lock_guard<std::mutex> lock(sDeliveryLock);
            sDelivering.pop_back();
            if (sDelivering.empty())
                sDeliverer = std::thread::id();
        }
        sDeliveryDone.notify_all();
    }
    DeliveryMark(const DeliveryMark&) = delete;
    DeliveryMark& operator=(const DeliveryMark&) = delete;
};

} // namespace

void TKSwitchBoard::HookupNode::Insert(TKSubscriberHookup* subscriber)
{
    TKSubscriberHookup** link = &first;
    while (*link != nullptr && (*link)->mPriority >= subscriber->mPriority)
        link = &(*link)->mNext;
    subscriber->mNext = *link;
    *link = subscriber;
    ++count;
}

bool TKSwitchBoard::HookupNode::Delete(TKSubscriberHookup* subscriber)
{
    for (TKSubscriberHookup** link = &first; *link != nullptr;) {
        if (*link == subscriber) {
            *link = subscriber->mNext;
            --count;
        } else {
            link = &(*link)->mNext;
        }
    }
    subscriber->mNext = nullptr;
    return first != nullptr;
}

bool TKSwitchBoard::HookupNode::IsValid(TKSubscriberHookup* subscriber) const
{
    for (const TKSubscriberHookup* s = first; s != nullptr; s = s->mNext)
        if (s == subscriber)
            return true;
    return false;
}

TKSwitchBoard::HookupNode* TKSwitchBoard::FindNode(const char* topic)
{
    TKCriticalSectionAutoBlock guard(sCriticalModify);
    for (HookupNode* node = sHooks; node != nullptr; node = node->next)
        if (node->first != nullptr && std::strcmp(node->first->mTopic, topic) == 0)
            return node;
    return nullptr;
}

TKSwitchBoard::HookupNode* TKSwitchBoard::AppendNode(TKSubscriberHookup* subscriber)
{
    TKCriticalSectionAutoBlock guard(sCriticalModify);
    auto* node = new HookupNode{sHooks, nullptr, 0, 1};
    node->Insert(subscriber);
    sHooks = node;
    return node;
}

void TKSwitchBoard::Subscribe(TKSubscriberHookup* subscriber)
{
    TKCriticalSectionAutoBlock guard(sCriticalModify);
    if (HookupNode* node = FindNode(subscriber->mTopic)) {
        node->Insert(subscriber);
        return;
    }
    AppendNode(subscriber);
    ++sCountHooks;
}

void TKSwitchBoard::Drop(HookupNode* node)
{
    if (--node->references == 0) {
        delete node;
        --sCountHooks;
    }
}

void TKSwitchBoard::Unsubscribe(TKSubscriberHookup* subscriber)
{
    {
        TKCriticalSectionAutoBlock guard(sCriticalModify);
        HookupNode* const node = FindNode(subscriber->mTopic);
        if (node != nullptr && !node->Delete(subscriber)) {
            for (HookupNode** link = &sHooks; *link != nullptr; link = &(*link)->next)
                if (*link == node) {
                    *link = node->next;
                    break;
                }
            Drop(node);
        }
    }
    // No delivery to the subscriber can start now; wait for one in progress
    // on another thread, so that the caller may destroy it once this returns.
    // On the delivering thread itself (an unsubscribe from inside a
    // notification) the delivery is the caller's own and ends when it returns.
    std::unique_lock<std::mutex> lock(sDeliveryLock);
    sDeliveryDone.wait(lock, [subscriber] {
        return sDeliverer == std::this_thread::get_id() || !isBeingDelivered(subscriber);
    });
}

bool TKSwitchBoard::PostArg(const char* topic, const void* argument)
{
    HookupNode* node;
    std::vector<TKSubscriberHookup*> snapshot;
    {
        TKCriticalSectionAutoBlock guard(sCriticalModify);
        node = FindNode(topic);
        if (node == nullptr)
            return false;
        for (TKSubscriberHookup* s = node->first; s != nullptr; s = s->mNext)
            snapshot.push_back(s);
        ++node->references;
    }
    for (TKSubscriberHookup* subscriber : snapshot) {
        TKCriticalSectionAutoBlock post(sCriticalPost);
        std::optional<DeliveryMark> delivery;
        {
            TKCriticalSectionAutoBlock guard(sCriticalModify);
            if (node->IsValid(subscriber))
                delivery.emplace(subscriber);
        }
        if (delivery)
            subscriber->Notify(argument);
    }
    TKCriticalSectionAutoBlock guard(sCriticalModify);
    Drop(node);
    return !snapshot.empty();
}
