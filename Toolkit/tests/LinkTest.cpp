#include "TKLink.h"
#include "TKMonitor.h"
#include "TKObject.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A link that counts what it is told and can report its deletion.
class Node : public TKLink {
public:
    Node(std::uint32_t inputs, bool autoDestroy = false, bool* deleted = nullptr)
        : TKLink(inputs, autoDestroy), mDeleted(deleted)
    {
    }
    ~Node() override
    {
        if (mDeleted != nullptr)
            *mDeleted = true;
    }
    void InputChanged(TKLink* input) override
    {
        ++changes;
        lastInput = input;
        if (told != nullptr)
            told->push_back(this);
        TKLink::InputChanged(input);
    }
    void WillReplaceInput(TKLink*, TKLink*, std::uint32_t) override { ++replacements; }

    std::atomic<int> changes{0};
    std::atomic<int> replacements{0};
    std::atomic<TKLink*> lastInput{nullptr};
    std::vector<const TKLink*>* told = nullptr;

private:
    bool* mDeleted;
};

struct Printed {
    const TKLink* link;
    std::uint32_t depth;
};
std::vector<Printed> gPrinted;
void record(const TKLink* link, std::uint32_t depth) { gPrinted.push_back({link, depth}); }

class Counted : public TKMonitor {
public:
    mutable int locks = 0;
    mutable int unlocks = 0;
    mutable bool failNext = false;
    void LockSelf() const override
    {
        ++locks;
        if (failNext) {
            failNext = false;
            throw std::runtime_error("lock failed");
        }
    }
    void UnlockSelf() const override { ++unlocks; }
};

} // namespace

TEST(TKMonitor, FirstHolderLocksAndLastUnlocksWithoutExcludingAnyone)
{
    Counted monitor;
    EXPECT_EQ(monitor.ReadLock(), 0);
    EXPECT_EQ(onOtherThread([&] { return monitor.WriteLock(0x7FFFFFFF); }), 0);
    EXPECT_EQ(monitor.GetHolderCount(), 2U);
    EXPECT_EQ(monitor.locks, 1);
    monitor.ReadUnlock();
    EXPECT_EQ(monitor.unlocks, 0);
    monitor.WriteUnlock();
    EXPECT_EQ(monitor.unlocks, 1);
    // An unbalanced unlock leaves the count at 0 and tells the object again.
    monitor.ReadUnlock();
    EXPECT_EQ(monitor.GetHolderCount(), 0U);
    EXPECT_EQ(monitor.unlocks, 2);
}

TEST(TKMonitor, FailedFirstLockLeavesNoHolder)
{
    Counted monitor;
    monitor.failNext = true;
    EXPECT_THROW(monitor.ReadLock(), std::runtime_error);
    EXPECT_EQ(monitor.GetHolderCount(), 0U);
    EXPECT_EQ(monitor.ReadLock(), 0);
    EXPECT_EQ(monitor.locks, 2);
    monitor.ReadUnlock();
    EXPECT_EQ(monitor.unlocks, 1);
}

TEST(TKObject, HoldsThroughItsMonitorAndReleasesToDeletion)
{
    bool deleted = false;
    auto* link = new Node(0, true, &deleted);
    link->ReadLock();
    EXPECT_EQ(link->GetHoldCount(), 1U);
    link->Hold();
    EXPECT_EQ(link->GetHoldCount(), 2U);
    link->ReadUnlock();
    link->Release();
    EXPECT_TRUE(deleted);

    TKObject kept(false);
    kept.Release();
    EXPECT_EQ(kept.GetHoldCount(), 0U);
    kept.Hold();
    TKObject copy(kept);
    EXPECT_EQ(copy.GetHoldCount(), 0U);
    EXPECT_FALSE(copy.IsAutoDestroy());
}

TEST(TKLink, ConnectingAnInputHoldsItAndTellsTheUserOnce)
{
    Node a(0);
    Node user(1);
    user.SetInputLink(&a, 0);
    EXPECT_EQ(a.GetNumOutputs(), 1U);
    EXPECT_EQ(a.GetHoldCount(), 1U);
    EXPECT_EQ(user.changes.load(), 1);
    EXPECT_EQ(user.lastInput.load(), &a);
    EXPECT_EQ(user.GetInputIndex(&a), 0U);
    user.SetInputLink(&a, 0);
    EXPECT_EQ(user.changes.load(), 1);
    EXPECT_EQ(user.replacements.load(), 1);
    user.SetInputLink(nullptr, 0);
    EXPECT_EQ(a.GetNumOutputs(), 0U);
    EXPECT_EQ(a.GetHoldCount(), 0U);
    EXPECT_EQ(user.GetInputIndex(&a), TKLink::kNoInput);
    EXPECT_THROW(user.GetInputLink(1), std::out_of_range);
    EXPECT_THROW(user.SetInputLink(&a, 1), std::out_of_range);
    EXPECT_EQ(a.GetDiagnosticName(), nullptr);
    a.SetDiagnosticName("Node");
    EXPECT_STREQ(a.GetDiagnosticName(), "Node");
}

TEST(TKLink, LinkUsedInTwoSlotsIsListedTwiceAndTellsTheUserTwice)
{
    Node a(0);
    Node user(2);
    user.SetInputLink(&a, 0);
    user.SetInputLink(&a, 1);
    EXPECT_EQ(a.GetNumOutputs(), 2U);
    EXPECT_EQ(a.GetHoldCount(), 2U);
    user.changes = 0;
    a.SetAltered();
    EXPECT_EQ(user.changes.load(), 2);
}

TEST(TKLink, OutputListDoublesAndHalvesKeepingItsOrder)
{
    Node a(0);
    std::vector<std::unique_ptr<Node>> users;
    for (int i = 0; i < 8; ++i) {
        users.push_back(std::make_unique<Node>(1));
        users.back()->SetInputLink(&a, 0);
        EXPECT_EQ(a.GetOutputCapacity(), i < 4 ? 4U : 8U);
    }
    for (int i = 0; i < 4; ++i)
        users[std::size_t(i)]->SetInputLink(nullptr, 0);
    EXPECT_EQ(a.GetOutputCapacity(), 8U);
    users[4]->SetInputLink(nullptr, 0);
    EXPECT_EQ(a.GetOutputCapacity(), 4U);
    // The remaining outputs come first, in their order: each is told in turn.
    std::vector<const TKLink*> told;
    for (int i = 5; i < 8; ++i)
        users[std::size_t(i)]->told = &told;
    a.SetAltered();
    EXPECT_EQ(told, (std::vector<const TKLink*>{users[5].get(), users[6].get(), users[7].get()}));
    users[5]->SetInputLink(nullptr, 0);
    EXPECT_EQ(a.GetOutputCapacity(), 4U);
    EXPECT_EQ(a.GetNumOutputs(), 2U);
}

TEST(TKLink, ChangesDuringSleepBecomeOneChange)
{
    Node a(0);
    Node user(1);
    user.SetInputLink(&a, 0);
    user.changes = 0;
    a.Sleep(true);
    a.Sleep(true);
    a.SetAltered();
    a.SetAltered();
    a.SetAltered();
    a.Sleep(false);
    EXPECT_EQ(user.changes.load(), 0);
    a.Sleep(false);
    EXPECT_EQ(user.changes.load(), 1);
    a.Sleep(false); // unbalanced: nothing happens
    EXPECT_EQ(user.changes.load(), 1);
}

TEST(TKLink, WalkGivesBackItsHoldWithoutTheSubclassHook)
{
    // A link whose monitor hooks hold a resource: the walk must not touch it.
    class Guarded : public Node {
    public:
        Guarded() : Node(1) {}
        void UnlockSelf() const override
        {
            ++unlocks;
            Node::UnlockSelf();
        }
        mutable std::atomic<int> unlocks{0};
    };
    Node source(0);
    Guarded user;
    user.SetInputLink(&source, 0);
    source.SetAltered();
    user.SignalToInput(0, nullptr);
    EXPECT_EQ(user.unlocks.load(), 0);
    EXPECT_EQ(user.GetHoldCount(), 0U);
    EXPECT_EQ(user.changes.load(), 2);
}

TEST(TKLink, ChangeRunsDownEveryPath)
{
    Node a(0);
    Node b(1);
    Node c(1);
    Node d(2);
    b.SetInputLink(&a, 0);
    c.SetInputLink(&a, 0);
    d.SetInputLink(&b, 0);
    d.SetInputLink(&c, 1);
    d.changes = 0;
    a.SetAltered();
    EXPECT_EQ(d.changes.load(), 2);
}

TEST(TKLink, PrintWalksTheGraphAtIncreasingDepth)
{
    Node a(0);
    Node b(1);
    Node c(1);
    b.SetInputLink(&a, 0);
    c.SetInputLink(&b, 0);
    gPrinted.clear();
    c.PrintInputList();
    EXPECT_TRUE(gPrinted.empty());
    TKLink::SetDiagnosticInfoCallback(record);
    c.PrintInputList();
    a.PrintOutputList();
    TKLink::SetDiagnosticInfoCallback(nullptr);
    ASSERT_EQ(gPrinted.size(), 6U);
    const Printed expected[] = {{&c, 0}, {&b, 1}, {&a, 2}, {&a, 0}, {&b, 1}, {&c, 2}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(gPrinted[i].link, expected[i].link) << i;
        EXPECT_EQ(gPrinted[i].depth, expected[i].depth) << i;
    }
}

TEST(TKLink, AutoDestroyingInputDiesWithItsLastUserAndChainsUnwind)
{
    bool aDeleted = false;
    bool bDeleted = false;
    auto* a = new Node(0, true, &aDeleted);
    auto* b = new Node(1, true, &bDeleted);
    b->SetInputLink(a, 0);
    Node user(1);
    user.SetInputLink(b, 0);
    Node other(0);
    user.SetInputLink(&other, 0);
    EXPECT_TRUE(bDeleted);
    EXPECT_TRUE(aDeleted);
    // A change walk gives back the hold it took without deleting an
    // auto-destroying link that nobody held.
    bool cDeleted = false;
    auto* c = new Node(1, true, &cDeleted);
    c->SetInputLink(&other, 0);
    other.SetAltered();
    EXPECT_FALSE(cDeleted);
    c->Hold();
    c->Release();
    EXPECT_TRUE(cDeleted);
}

TEST(TKLink, CopyKeepsTheInputSlotsAndStartsAwake)
{
    Node a(0);
    Node original(3);
    original.SetInputLink(&a, 2);
    original.Sleep(true);
    TKLink copy(original);
    EXPECT_EQ(copy.GetInputLink(2), &a);
    EXPECT_EQ(copy.GetInputLink(0), nullptr);
    EXPECT_EQ(a.GetNumOutputs(), 2U);
    EXPECT_EQ(a.GetHoldCount(), 2U);
    Node user(1);
    user.SetInputLink(&copy, 0);
    user.changes = 0;
    copy.SetAltered();
    EXPECT_EQ(user.changes.load(), 1);
}

TEST(TKLink, ConcurrentChangesAndRewiringKeepTheGraphSound)
{
    Node source(0);
    std::vector<std::unique_ptr<Node>> users;
    for (int i = 0; i < 40; ++i)
        users.push_back(std::make_unique<Node>(1));
    std::atomic<bool> done{false};
    std::thread changer([&] {
        while (!done)
            source.SetAltered();
    });
    for (int round = 0; round < 50; ++round)
        for (auto& user : users)
            user->SetInputLink(round % 2 == 0 ? &source : nullptr, 0);
    done = true;
    changer.join();
    EXPECT_EQ(source.GetNumOutputs(), 0U);
    EXPECT_EQ(source.GetHoldCount(), 0U);
}
