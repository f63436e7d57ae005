// The time scale for a simulated bus whose stream the host must keep up
// with: a frame larger than the host's receive ring arrives whole only when
// the host empties the ring as fast as the wire fills it.
#pragma once

// Real seconds per simulated second. The wire's own pace, except under
// ThreadSanitizer, whose instrumentation of every access slows the host's
// receive path several times: there the wire runs at a quarter of its pace.
// What the tests check (frames arrive whole, in order, none lost) does not
// depend on the pace.
#if defined(__SANITIZE_THREAD__)
constexpr double kKeepUpPace = 4.0;
#else
constexpr double kKeepUpPace = 1.0;
#endif
