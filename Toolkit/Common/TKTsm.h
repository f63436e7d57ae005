// Named text-message handlers: each library registers one handler under a
// short name; a script or console sends a text command to it by that name
// (names compare without regard to case). The handler runs on the sender's
// thread.
#pragma once

#include "TKExport.h"

extern "C" {
typedef void (*TKTsmHandler)(const char* message);

DIAG_EXPORT bool TKTsmInstallHandler(const char* name, TKTsmHandler handler);
DIAG_EXPORT TKTsmHandler TKTsmGetHandler(const char* name);
DIAG_EXPORT bool TKTsmRemoveHandler(const char* name);
DIAG_EXPORT bool TKTsmSendMessage(const char* name, const char* message);
}
