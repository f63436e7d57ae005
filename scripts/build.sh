#!/usr/bin/env bash
# Configures and builds one tree.
#   scripts/build.sh <asan|tsan|release|debug> [-jN] [target ...] [other cmake --build args]
#   scripts/build.sh <tree> --configure-only
# Without targets the whole tree is built.
# Trees: build/asan (AddressSanitizer + UBSan, the test tree), build/tsan
# (ThreadSanitizer), build/release (optimised, for benchmarks), build/debug.
# Parallelism: an explicit -jN wins; otherwise CMAKE_BUILD_PARALLEL_LEVEL
# from the environment; otherwise the number of processors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-asan}
shift || true
case "$flavour" in
  asan)    type=RelWithDebInfo; san=address ;;
  tsan)    type=RelWithDebInfo; san=thread ;;
  release) type=Release;        san= ;;
  debug)   type=Debug;          san= ;;
  *) echo "unknown tree '$flavour' (asan, tsan, release, debug)" >&2; exit 2 ;;
esac
dir="$root/build/$flavour"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTARVIK_SANITIZE="$san" >/dev/null
if [[ "${1:-}" == --configure-only ]]; then
  exit 0
fi
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
args=()
targets=()
value_of=
for arg in "$@"; do
  if [[ -n "$value_of" ]]; then
    args+=("$arg")
    value_of=
  elif [[ "$arg" == -j || "$arg" == --parallel || "$arg" == --config ]]; then
    args+=("$arg")
    value_of=$arg
  elif [[ "$arg" == --target || "$arg" == -t ]]; then
    :
  elif [[ "$arg" == -* ]]; then
    args+=("$arg")
  else
    targets+=("$arg")
  fi
done
if ((${#targets[@]} > 0)); then
  args+=(--target "${targets[@]}")
fi
cmake --build "$dir" "${args[@]}"
