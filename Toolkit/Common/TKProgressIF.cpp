#include "TKProgressIF.h"

// Defined here so that the interface's type information lives in the Toolkit.
TKProgressIF::~TKProgressIF() = default;
