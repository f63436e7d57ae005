// The destructors of the abstract interfaces, defined once here so that each
// interface's type information lives in the camera core.
#include "CCCameraIF.h"
#include "CCCameraMgrIF.h"
#include "CCLayerCallbackIF.h"

CCLayerCallbackIF::~CCLayerCallbackIF() = default;
CCCameraMgrCallbackIF::~CCCameraMgrCallbackIF() = default;
CCCameraMgrIF::~CCCameraMgrIF() = default;
CCCameraIF::~CCCameraIF() = default;
CCCameraCallbackIF::~CCCameraCallbackIF() = default;
QVProgressIF::~QVProgressIF() = default;
