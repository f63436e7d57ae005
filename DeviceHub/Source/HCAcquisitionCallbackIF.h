// The receiver of the images of one acquisition, given with its start.
#pragma once

#include "HCExport.h"
#include "HCRecords.h"

class HC_EXPORT HCAcquisitionCallbackIF {
public:
    virtual void AcquisitionReady(const HCRawImage_v1& image, UInt32 status, UInt32 done, UInt32 total) = 0;
    virtual ~HCAcquisitionCallbackIF();
};
