// The camera's failures when it has no back or no body plug-in. The hardware
// layer catches them by type, so they are exported from the camera core.
#pragma once

#include "CCExport.h"

#include <stdexcept>

class CC_EXPORT CCBackNotAvailable_Error : public std::runtime_error {
public:
    CCBackNotAvailable_Error();
    ~CCBackNotAvailable_Error() override;
};

class CC_EXPORT CCBodyNotAvailable_Error : public std::runtime_error {
public:
    CCBodyNotAvailable_Error();
    ~CCBodyNotAvailable_Error() override;
};
