// Runs a piece of clean-up when the scope ends, however it ends (a return,
// a thrown int of an abort, an allocation failure): clearing a running flag,
// putting back parameters that a step changed for its own use.
#pragma once

#include <utility>

namespace darkroom {

template <typename Cleanup>
class ScopeExit
{
public:
    explicit ScopeExit(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
    ~ScopeExit() { cleanup_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Cleanup cleanup_;
};

}  // namespace darkroom
