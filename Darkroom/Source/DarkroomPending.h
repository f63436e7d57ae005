// Operations of the library's interfaces whose algorithm is not in the library
// yet. Each of them throws kOperationNotBuilt as a plain int, the same way the
// library's algorithms report their other failures, so that a caller never
// mistakes an operation that did nothing for one that succeeded.
#pragma once

// The value is outside every code the library's algorithms throw (2, 5, 7, 8).
constexpr int kOperationNotBuilt = 999;

[[noreturn]] inline void ThrowOperationNotBuilt()
{
    throw kOperationNotBuilt;
}
