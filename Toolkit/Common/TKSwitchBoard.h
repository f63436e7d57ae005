// A process-wide publish and subscribe board: subscribers register under a
// topic name, and a poster sends one argument to all subscribers of a topic,
// in order of descending priority (equal priorities in order of subscription).
// Notifications never run at the same time and never under the list lock, so
// a subscriber may unsubscribe from inside its own notification; one removed
// during a post is skipped, one added is not called in that post. Once
// Unsubscribe returns, the subscriber is never called again: it waits for a
// notification of that subscriber running on another thread, so the caller
// may destroy the subscriber next.
#pragma once

#include "TKCriticalSection.h"
#include "TKExport.h"
#include "TKSubscriberHookup.h"

#include <cstdint>

class TK_EXPORT TKSwitchBoard {
public:
    // The subscribers of one topic; the topic is the name of its first
    // subscriber.
    struct HookupNode {
        HookupNode* next;
        TKSubscriberHookup* first;
        std::int64_t count;
        std::int64_t references; // 1 while listed, plus one per post in progress

        // After every subscriber of at least the same priority.
        void Insert(TKSubscriberHookup* subscriber);
        // Removes every occurrence; whether subscribers remain.
        bool Delete(TKSubscriberHookup* subscriber);
        bool IsValid(TKSubscriberHookup* subscriber) const;
    };

    static void Subscribe(TKSubscriberHookup* subscriber);
    static void Unsubscribe(TKSubscriberHookup* subscriber);
    // True when the topic exists and had subscribers.
    static bool PostArg(const char* topic, const void* argument);
    static HookupNode* FindNode(const char* topic);
    // A new topic holding the subscriber, at the front of the list.
    static HookupNode* AppendNode(TKSubscriberHookup* subscriber);

    static HookupNode* sHooks;
    static std::int64_t sCountHooks;
    static TKCriticalSection sCriticalModify;
    static TKCriticalSection sCriticalPost;

private:
    // Drops one reference; frees the topic at none.
    static void Drop(HookupNode* node);
};
