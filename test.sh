#!/usr/bin/env bash
# Builds Tarvik and runs its whole test suite.
#   ./test.sh            AddressSanitizer + UBSan tree (build/asan), all tests
#   ./test.sh --tsan     also the ThreadSanitizer tree (build/tsan): the test
#                        programs that exercise threads
#   ./test.sh --release  also the optimised tree with the benchmarks (build/release)
# Missing Debian packages are installed first. The exit code is the suite's.
# CMAKE_BUILD_PARALLEL_LEVEL sets the build's parallel jobs, CTEST_PARALLEL_LEVEL
# the tests' (both default to the number of processors).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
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

# The ThreadSanitizer tree builds only the test programs that exercise
# threads: every test program but those named here, which run on one thread
# (the processing library's threaded stripes have a program of their own),
# and the full-size capture scenes, whose threads are the capture program's
# and whose frames the simulated back draws at a minute apiece under that
# sanitizer. Fuzz replays and benchmarks stay in the other trees.
no_threads_names='DarkroomTests|LodenCommonTests|DeviceHubCaptureSceneTests'
no_threads="^(${no_threads_names})\$"
thread_test_programs() {
  ninja -C "$root/build/tsan" -t targets all | sed -n 's/^\([A-Za-z][A-Za-z0-9]*Tests\): phony$/\1/p' | grep -Ev "$no_threads"
}

status=0
failed_trees=()
for tree in "${trees[@]}"; do
  skip=()
  if [[ "$tree" == tsan ]]; then
    "$root/scripts/build.sh" tsan --configure-only
    mapfile -t programs < <(thread_test_programs)
    "$root/scripts/build.sh" tsan "${programs[@]}"
    # Tests of programs not built here: discovered ones are registered as
    # *_NOT_BUILT, sharded ones by their shard names, whole ones by their own.
    skip=(-E "_NOT_BUILT\$|^fuzz\.|(^|\.)(${no_threads_names})\.shard[0-9]+\$|${no_threads}")
  else
    "$root/scripts/build.sh" "$tree"
  fi
  (cd "$root/build/$tree" && ctest --output-on-failure "${skip[@]}") || {
    status=$?
    failed_trees+=("$tree")
  }
done
# A failure in an early tree scrolls far above the later trees' output: the
# failed tests run once more at the very end, so that their names and output
# are what a log's tail shows. The suite's exit code stays the first run's.
for tree in "${failed_trees[@]}"; do
  echo "Failed in build/$tree, run again for their output:"
  (cd "$root/build/$tree" && ctest --rerun-failed --output-on-failure) || true
done
exit $status
