#include "HCTestObjects.h"

#include "XErr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RetainCount, CountsReferencesAndDestroysOnLastRelease)
{
    LifeCounts counts;
    auto* object = new TestLink(counts);
    EXPECT_EQ(object->GetRetainCount(), 1u);
    EXPECT_EQ(object->IsAlive(), 1u);
    EXPECT_EQ(object->Retain(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(counts.destroyed.load(), 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(counts.destroyed.load(), 1);
}

// Retain on a living object takes a reference; on one whose last release is
// under way it takes none and the object still goes exactly once.
TEST(RetainCount, RetainAnswersByLifeState)
{
    LifeCounts counts;
    auto* object = new TestLink(counts);
    std::uint32_t retainWhileGoing = 99;
    std::uint32_t countWhileGoing = 99;
    object->onDestroy = [&](TestLink& self) {
        retainWhileGoing = self.Retain();
        countWhileGoing = self.GetRetainCount();
    };
    EXPECT_EQ(object->Retain(), 2u) << "alive";
    object->Release();
    object->Release();
    EXPECT_EQ(retainWhileGoing, 0u) << "going";
    EXPECT_EQ(countWhileGoing, 0u);
    EXPECT_EQ(counts.destroyed.load(), 1);
}

TEST(Transient, StartsLockedHoldingAReference)
{
    LifeCounts counts;
    auto* transient = new TestTransient(counts);
    EXPECT_EQ(transient->GetLockCount(), 1u);
    EXPECT_TRUE(transient->IsLocked());
    EXPECT_EQ(transient->GetRetainCount(), 2u);

    EXPECT_EQ(transient->Unlock(), 0u);
    EXPECT_EQ(transient->mUnlockHooks, 1);
    EXPECT_EQ(transient->GetRetainCount(), 1u);
    EXPECT_EQ(assertionText([&] { transient->Unlock(); }), "IsAlive() && mLockCount");
    transient->Release();
    EXPECT_EQ(counts.destroyed.load(), 1);
}

TEST(Transient, PurgedObjectIsRestoredOnlyWhenItNeedNotExist)
{
    LifeCounts counts;
    auto* transient = new TestTransient(counts);
    transient->Unlock();
    transient->Purge();

    EXPECT_EQ(transient->Lock(1), 0u);
    EXPECT_EQ(transient->GetLockCount(), 0u);
    EXPECT_EQ(transient->mRestores, 0);

    EXPECT_EQ(transient->Lock(0), 1u);
    EXPECT_FALSE(transient->IsPurged());
    EXPECT_EQ(transient->mRestores, 1);
    EXPECT_EQ(transient->GetRetainCount(), 2u);
    {
        HCTransientAutoLock guard(*transient);
        EXPECT_TRUE(guard.Holds());
        EXPECT_EQ(transient->GetLockCount(), 2u);
    }
    EXPECT_EQ(transient->GetLockCount(), 1u);
    transient->Unlock();
    transient->Release();
    EXPECT_EQ(counts.destroyed.load(), 1);
}

TEST(Transient, LockFailsOnAGoingObject)
{
    LifeCounts counts;
    auto* transient = new TestTransient(counts);
    transient->Unlock();
    std::uint32_t lockWhileGoing = 99;
    std::uint32_t lockCountAfter = 99;
    transient->onDestroy = [&](TestTransient& self) {
        lockWhileGoing = self.Lock(0);
        lockCountAfter = self.GetLockCount();
        HCTransientAutoLock guard(self);
        EXPECT_FALSE(guard.Holds());
    };
    transient->Release();
    EXPECT_EQ(lockWhileGoing, 0u);
    EXPECT_EQ(lockCountAfter, 0u);
    EXPECT_EQ(counts.destroyed.load(), 1);
}

TEST(Link, PairedLinksUnlinkBothEnds)
{
    LifeCounts counts;
    auto* a = new TestLink(counts);
    auto* b = new TestLink(counts);
    a->Link(*b);
    b->Link(*a);
    a->UnlinkAll();
    EXPECT_EQ(a->PartnerCount(), 0u);
    EXPECT_EQ(b->PartnerCount(), 0u);

    // Linking twice gives two entries; one unlink removes one.
    a->Link(*b);
    a->Link(*b);
    a->Unlink(*b);
    EXPECT_EQ(a->PartnerCount(), 1u);
    a->Unlink(*b);
    EXPECT_EQ(assertionText([&] { a->Unlink(*b); }), "theLink");

    // A one-sided link: the partner has no entry to drop.
    a->Link(*b);
    EXPECT_EQ(assertionText([&] { a->UnlinkAll(); }), "theLink");
    a->Unlink(*b);

    a->Release();
    b->Release();
    EXPECT_EQ(counts.destroyed.load(), 2);
}

TEST(Link, SetAlteredTellsEveryPartnerAndKeepsItselfAlive)
{
    LifeCounts counts;
    auto* a = new TestLink(counts);
    auto* b = new TestLink(counts);
    auto* c = new TestLink(counts);
    for (TestLink* partner : {b, c}) {
        a->Link(*partner);
        partner->Link(*a);
    }
    // b drops the last outside reference on a during the notice: a must
    // survive until SetAltered returns.
    a->Retain();
    b->onChanged = [&](HCLinkIF& changed) { changed.Release(); };
    a->SetAltered();
    EXPECT_EQ(b->mChanges.load(), 1);
    EXPECT_EQ(c->mChanges.load(), 1);
    EXPECT_EQ(counts.destroyed.load(), 0);
    EXPECT_EQ(a->GetRetainCount(), 1u);

    // Going unlinks it from both partners.
    a->Release();
    EXPECT_EQ(counts.destroyed.load(), 1);
    EXPECT_EQ(b->PartnerCount(), 0u);
    EXPECT_EQ(c->PartnerCount(), 0u);

    // Without partners SetAltered only retains and releases.
    b->SetAltered();
    EXPECT_EQ(b->GetRetainCount(), 1u);
    b->Release();
    c->Release();
    EXPECT_EQ(counts.destroyed.load(), 3);
}

TEST(Link, ObjectsRegisterWithTheConsoleWhileTheyLive)
{
    LifeCounts counts;
    const unsigned long before = HCDebug::RegisteredCount();
    auto* a = new TestLink(counts);
    EXPECT_EQ(HCDebug::RegisteredCount(), before + 1);
    a->Release();
    EXPECT_EQ(HCDebug::RegisteredCount(), before);
}

} // namespace
