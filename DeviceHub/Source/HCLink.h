// The link graph. A link is made in pairs by whoever links two objects; Link
// neither retains the partner nor tells it anything.
//
// Every partner list is guarded by one lock shared by the whole graph
// (recursive). A per-object lock would let two threads unlinking the two ends
// of one link each hold its own lock and wait for the other's; with one graph
// lock that cannot happen. A going object unlinks itself before it is
// destroyed, under the same lock, so a partner's SetAltered never reaches a
// destroyed object.
#pragma once

#include "HCLinkIF.h"
#include "HCRetainCount.h"
#include "TKCriticalSection.h"

class HC_EXPORT HCLink : public virtual HCLinkIF, public virtual HCRetainCount, public virtual HCDebug {
public:
    HCLink();
    ~HCLink() noexcept(false) override;

    void Link(HCLinkIF& partner) override;
    void Unlink(HCLinkIF& partner) override;
    void UnlinkAll() override;
    void SetAltered() override;
    void DestroySelf() override;

    void Print(const TKList<TKString>& params, int level) override;

    // The number of partner entries (a partner linked twice counts twice).
    unsigned long PartnerCount() const;

    // The lock of the whole link graph (recursive), for owners whose own
    // lists must change together with their links.
    static TKCriticalSection& GraphLock();

protected:
    // The partners, to be read under the graph lock.
    const TKList<HCLinkIF*>& Partners() const { return mLinks; }

private:
    TKList<HCLinkIF*> mLinks;
};
