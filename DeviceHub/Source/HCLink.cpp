#include "HCLink.h"

#include "TKCriticalSection.h"

namespace {

TKCriticalSection& graphLock()
{
    // Lives for the whole process: links may go during static destruction.
    static TKCriticalSection* const sLock = new TKCriticalSection;
    return *sLock;
}

} // namespace

HCLinkIF::~HCLinkIF() noexcept(false) = default;

TKCriticalSection& HCLink::GraphLock()
{
    return graphLock();
}

HCLink::HCLink()
    : HCDebug("HCLink", "")
{
}

HCLink::~HCLink() noexcept(false)
{
    try {
        UnlinkAll();
    } catch (...) {
        // The failed unlink has logged its assertion.
    }
}

void HCLink::Link(HCLinkIF& partner)
{
    TKCriticalSectionAutoBlock block(graphLock());
    mLinks.Append(&partner);
}

void HCLink::Unlink(HCLinkIF& partner)
{
    TKCriticalSectionAutoBlock block(graphLock());
    const std::uint64_t count = mLinks.Count();
    for (std::uint64_t i = 0; i < count; ++i) {
        HCLinkIF* const* theLink = mLinks.Get(i);
        HC_ASSERT(theLink);
        if (*theLink == nullptr)
            HCRaiseAssertion("*theLink", __FILE__, __LINE__);
        if (*theLink == &partner) {
            mLinks.Delete(i);
            return;
        }
    }
    HCRaiseAssertion("theLink", __FILE__, __LINE__);
}

void HCLink::UnlinkAll()
{
    TKCriticalSectionAutoBlock block(graphLock());
    while (mLinks.Count() != 0) {
        HCLinkIF* const* theLink = mLinks.First();
        if (theLink == nullptr || *theLink == nullptr)
            HCRaiseAssertion("*theLink", __FILE__, __LINE__);
        (*theLink)->Unlink(*this);
        mLinks.Delete(0);
    }
}

void HCLink::SetAltered()
{
    HCRetainCountAutoRetain hold(*this);
    TKCriticalSectionAutoBlock block(graphLock());
    const std::uint64_t count = mLinks.Count();
    for (std::uint64_t i = 0; i < count && i < mLinks.Count(); ++i) {
        HCLinkIF* const* l = mLinks.Get(i);
        if (l == nullptr || *l == nullptr)
            HCRaiseAssertion("*l", __FILE__, __LINE__);
        (*l)->LinkChanged(*this);
    }
}

void HCLink::DestroySelf()
{
    UnlinkAll();
    HCRetainCount::DestroySelf();
}

unsigned long HCLink::PartnerCount() const
{
    TKCriticalSectionAutoBlock block(graphLock());
    return static_cast<unsigned long>(mLinks.Count());
}

void HCLink::Print(const TKList<TKString>& params, int level)
{
    HCRetainCount::Print(params, level);
}
