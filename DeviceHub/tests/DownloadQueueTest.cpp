// The download queue on the scripted back: its order, halting, aborting and
// the deletes behind failed and handed-over downloads.
#include "DownloadFixture.h"
