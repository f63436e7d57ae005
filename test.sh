#!/usr/bin/env bash
# Builds Tarvik and runs its whole test suite.
#   ./test.sh            AddressSanitizer + UBSan tree (build/asan), all tests
#   ./test.sh --tsan     also the ThreadSanitizer tree (build/tsan)
#   ./test.sh --release  also the optimised tree with the benchmarks (build/release)
# Missing Debian packages are installed first. The exit code is the suite's.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
trees=(asan)
for arg in "$@"; do
  case "$arg" in
    --tsan) trees+=(tsan) ;;
    --release) trees+=(release) ;;
    *) echo "unknown option $arg" >&2; exit 2 ;;
  esac
done
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
status=0
for tree in "${trees[@]}"; do
  "$root/scripts/build.sh" "$tree"
  (cd "$root/build/$tree" && ctest --output-on-failure -j"$jobs") || status=$?
done
exit $status
