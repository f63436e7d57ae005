// One camera as the application core sees it. The order of the operations is
// binding (HCCameraOperations.h).
#pragma once

#include "CCCameraIF.h"
#include "HCCameraOperations.h"
#include "HCExport.h"
#include "HCRecords.h"
#include "QVPData.h"
#include "TKString.h"
#include "TKTypes.h"

class HCCameraCallbackIF;
class HCCaptureIF;
class HCLiveIF;
class HCScannerCalibrationIF;
class HCStorageIF;
class TKPath;

#define HC_INTERFACE_SLOT(Result, Name, Params, Qualifier) virtual Result Name Params Qualifier = 0;
#define HC_INTERFACE_FORWARD_SLOT(Result, Name, Params, Args, Qualifier) HC_INTERFACE_SLOT(Result, Name, Params, Qualifier)

class HC_EXPORT HCCameraIF {
public:
    HC_CAMERA_OPERATIONS(HC_INTERFACE_FORWARD_SLOT, HC_INTERFACE_SLOT, HC_INTERFACE_SLOT)
    virtual ~HCCameraIF() noexcept(false);
};

#undef HC_INTERFACE_FORWARD_SLOT
#undef HC_INTERFACE_SLOT
