// The camera manager: one per running layer, with its console identity.
#pragma once

#include "HCCameraMgrIF.h"
#include "HCDebug.h"
#include "HCSingleton.h"

class HC_EXPORT HCCameraMgr final : public HCCameraMgrIF, public virtual HCDebug, public HCSingleton<HCCameraMgr> {
public:
    HCCameraMgr();
    ~HCCameraMgr() noexcept(false) override;
};
