// The memory manager: one per running layer, with its console identity.
#pragma once

#include "HCDebug.h"
#include "HCMemoryMgrIF.h"
#include "HCSingleton.h"

class HC_EXPORT HCMemoryMgr final : public HCMemoryMgrIF, public virtual HCDebug, public HCSingleton<HCMemoryMgr> {
public:
    HCMemoryMgr();
    ~HCMemoryMgr() noexcept(false) override;
};
