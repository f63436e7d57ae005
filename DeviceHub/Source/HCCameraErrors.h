// The errors a camera raises when the camera core misses the back or body.
#pragma once

#include "HCExport.h"

#include <stdexcept>

class HC_EXPORT HCBackNotAvailable_Error : public std::runtime_error {
public:
    HCBackNotAvailable_Error();
    ~HCBackNotAvailable_Error() override;
};

class HC_EXPORT HCBodyNotAvailable_Error : public std::runtime_error {
public:
    HCBodyNotAvailable_Error();
    ~HCBodyNotAvailable_Error() override;
};
