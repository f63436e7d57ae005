// The progress interface of long operations: the operation reports how far it
// is and learns from the answer whether to go on. Implemented by the program
// and by adapters that map the progress of a part onto that of a whole job.
#pragma once

#include "TKExport.h"
#include "TKTypes.h"

class TK_EXPORT TKProgressIF {
public:
    // The task, a flag whose meaning is the implementation's, and the count of steps.
    virtual void ShowProgressIndicator(unsigned int taskType, bool flag, unsigned long count) = 0;
    // True when the operation is to stop.
    virtual bool UpdateProgressIndicator(long done, long total) = 0;
    virtual void SetAction(unsigned long action) = 0;
    virtual void CloseProgressIndicator() = 0;
    virtual void Push() = 0;
    virtual void Pop() = 0;
    virtual void Reset() = 0;
    virtual void Error(TKError error) = 0;
    virtual ~TKProgressIF();
};
