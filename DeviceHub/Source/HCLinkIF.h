// A node of the link graph: partners that are told when one of them changes
// and that cut their links before one of them goes.
#pragma once

#include "HCRetainCountIF.h"

class HC_EXPORT HCLinkIF : public virtual HCRetainCountIF {
public:
    ~HCLinkIF() noexcept(false) override;
    virtual void Link(HCLinkIF& partner) = 0;
    virtual void Unlink(HCLinkIF& partner) = 0;
    virtual void UnlinkAll() = 0;
    virtual void SetAltered() = 0;
    virtual void LinkChanged(HCLinkIF& partner) = 0;
};
