// The static entry of the hardware layer: Init starts it with the application
// core's callback and settings, Exit stops it. Everything else is reached
// through the managers that these hand out.
#pragma once

#include "HCExport.h"
#include "TKString.h"

#include <atomic>
#include <cstdint>

class HCCameraMgrIF;
class HCMemoryMgrIF;
class HCLayerCallbackIF;

class HC_EXPORT HCLayer {
public:
    struct HC_EXPORT HCSettings {
        HCSettings();

        // Queued correction jobs whose data stay locked while they wait.
        std::uint64_t mCorrectionBlockLimit = 2;
        // Milliseconds the shading table stays locked after its last use.
        double mShadingUnlockDelay = 15000.0;
        // Worker threads of each camera's correction queue.
        std::uint64_t mNumCorrectionThreads;
        bool mShadingTableEnabled = false;
        // Captured images in memory that hold off the next acquisition.
        std::uint64_t mCaptureLimit = 4;
        // Folder under which the memory manager keeps its swap files.
        TKString mTemporaryFolder;
    };

    // Refuses every instance: the layer is its statics.
    HCLayer();
    virtual ~HCLayer() noexcept(false);

    // A failing step undoes the earlier ones, so a later Init can succeed.
    static void Init(HCLayerCallbackIF& callback, const HCSettings& settings);
    static void Exit();
    static bool Initialized();
    static HCCameraMgrIF& GetCameraMgr();
    static HCMemoryMgrIF& GetMemoryMgr();
    static HCSettings GetDefaultSettings();
    static HCSettings& GetSettings();
    static void DisconnectAndReconnectCurrentBack();

    // The slot of the layer's debug context 'HCOR'; 0 (the default context)
    // while the layer is down. Every log line of the layer is gated by it.
    static std::atomic<unsigned int> sDebugContext;

private:
    static bool sInitialized;
};
