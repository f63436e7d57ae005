// Small concrete debug objects over the layer's lifetime bases, each counting
// its constructions and destructions.
#pragma once

#include "HCLink.h"
#include "HCTransient.h"

#include "XErr.h"

#include <atomic>
#include <functional>
#include <string>

// The text of the assertion that the action raises, or "(none)".
inline std::string assertionText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const XAssertion& assertion) {
        return assertion.what();
    }
    return "(none)";
}

struct LifeCounts {
    std::atomic<int> made{0};
    std::atomic<int> destroyed{0};
};

class TestLink final : public HCLink {
public:
    explicit TestLink(LifeCounts& counts)
        : HCDebug("TestLink", "")
        , mCounts(counts)
    {
        mCounts.made.fetch_add(1);
        Register(*this);
    }
    ~TestLink() noexcept(false) override
    {
        Unregister(*this);
        mCounts.destroyed.fetch_add(1);
    }

    void LinkChanged(HCLinkIF& partner) override
    {
        // A partner's reaction may take a reference of its own.
        HCRetainCountAutoRetain hold(partner);
        mChanges.fetch_add(1);
        if (onChanged)
            onChanged(partner);
    }

    // Runs in place of the plain destruction, before it.
    void DestroySelf() override
    {
        if (onDestroy)
            onDestroy(*this);
        HCLink::DestroySelf();
    }

    std::atomic<int> mChanges{0};
    std::function<void(HCLinkIF&)> onChanged;
    std::function<void(TestLink&)> onDestroy;

private:
    LifeCounts& mCounts;
};

class TestTransient final : public HCTransient {
public:
    explicit TestTransient(LifeCounts& counts)
        : HCDebug("TestTransient", "")
        , mCounts(counts)
    {
        mCounts.made.fetch_add(1);
        Register(*this);
    }
    ~TestTransient() noexcept(false) override
    {
        Unregister(*this);
        mCounts.destroyed.fetch_add(1);
    }

    bool IsPurged() const override { return mPurged; }
    std::uint64_t Purge() override
    {
        mPurged = true;
        return 1;
    }
    std::uint64_t Restore() override
    {
        mPurged = false;
        ++mRestores;
        return 1;
    }
    void UnlockSelf() override { ++mUnlockHooks; }
    void DestroySelf() override
    {
        if (onDestroy)
            onDestroy(*this);
        HCTransient::DestroySelf();
    }

    std::function<void(TestTransient&)> onDestroy;

    bool mPurged = false;
    int mRestores = 0;
    int mUnlockHooks = 0;

private:
    LifeCounts& mCounts;
};
