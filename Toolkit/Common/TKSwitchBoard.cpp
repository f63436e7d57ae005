#include "TKSwitchBoard.h"

#include <cstring>
#include <vector>

TKSwitchBoard::HookupNode* TKSwitchBoard::sHooks = nullptr;
std::int64_t TKSwitchBoard::sCountHooks = 0;
TKCriticalSection TKSwitchBoard::sCriticalModify;
TKCriticalSection TKSwitchBoard::sCriticalPost;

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
    TKCriticalSectionAutoBlock guard(sCriticalModify);
    HookupNode* const node = FindNode(subscriber->mTopic);
    if (node == nullptr || node->Delete(subscriber))
        return;
    for (HookupNode** link = &sHooks; *link != nullptr; link = &(*link)->next)
        if (*link == node) {
            *link = node->next;
            break;
        }
    Drop(node);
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
        bool listed;
        {
            TKCriticalSectionAutoBlock guard(sCriticalModify);
            listed = node->IsValid(subscriber);
        }
        if (listed)
            subscriber->Notify(argument);
    }
    TKCriticalSectionAutoBlock guard(sCriticalModify);
    Drop(node);
    return !snapshot.empty();
}
