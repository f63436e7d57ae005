#include "CCErrors.h"

CCBackNotAvailable_Error::CCBackNotAvailable_Error() : std::runtime_error("CCBackNotAvailable_Error") {}
CCBackNotAvailable_Error::~CCBackNotAvailable_Error() = default;

CCBodyNotAvailable_Error::CCBodyNotAvailable_Error() : std::runtime_error("CCBodyNotAvailable_Error") {}
CCBodyNotAvailable_Error::~CCBodyNotAvailable_Error() = default;
