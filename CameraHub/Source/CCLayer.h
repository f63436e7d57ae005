// The static entry of the camera core: the hardware layer starts it with the
// callback that names the plug-in folders, reaches the camera manager, and
// stops it. The layer owns the debug context 'CCOR' and the text-command
// handler "CC" ("debug [n] on|off").
#pragma once

#include "CCExport.h"

#include <atomic>

class CCCameraMgrIF;
class CCLayerCallbackIF;

class CC_EXPORT CCLayer {
public:
    // Loads the back and body plug-ins (once per process: the managers stay
    // after Exit, so a later Init loads none). A second Init throws
    // std::logic_error "Multiple calls to CCLayer::Init().".
    static void Init(CCLayerCallbackIF& callback);
    // Destroys every camera, then every plug-in. Throws std::logic_error
    // "Multiple calls to CCLayer::Exit()." without Init.
    static void Exit();
    // Throws std::logic_error "CCLayer is not yet initialized" before Init.
    static CCLayerCallbackIF* GetCallback();
    static CCCameraMgrIF& GetCameraMgr();
    static void DisconnectAndReconnectCurrentBack();
    static void CCTSMHandler(const char* message);

private:
    static std::atomic<CCLayerCallbackIF*> sCallback;
};
