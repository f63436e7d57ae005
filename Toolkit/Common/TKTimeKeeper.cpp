#include "TKTimeKeeper.h"

#include "TKWaitSupport.h"

TKTimeKeeper::TKTimeKeeper() : mStart(tk_monotonic_ms()) {}
TKTimeKeeper::~TKTimeKeeper() = default;
void TKTimeKeeper::Start() { mStart = tk_monotonic_ms(); }
double TKTimeKeeper::Elapsed() const { return tk_monotonic_ms() - mStart; }
