#!/usr/bin/env bash
# Installs what is missing, checks the layers and the code style, builds, and runs every test;
# exits non-zero on any failure.
#   build/        the full build, every test (GUI tests under xvfb-run)
#   build-asan/   the core libraries' tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   build-tsan/   the threaded test programs (label "threads") under ThreadSanitizer
# ORV_FAST=1 skips the two sanitizer builds (for quick local runs). Each step prints its time.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}
step() { # name, command...
  local name=$1 start=$SECONDS; shift
  "$@"
  echo "[time] $name: $((SECONDS - start)) s"
}

step "layer check" /usr/bin/python3 scripts/check_layers.py
step "style check" bash scripts/check_format.sh

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "build" cmake --build build -j "$jobs"
# A window test without a display fails here (it only skips in a developer's plain ctest), so
# a virtual X server that did not start turns the run red.
# The window tests take the display one at a time, which holds one slot for the whole run: one
# slot more keeps every core busy with the others.
step "tests" env ORV_REQUIRE_DISPLAY=1 xvfb-run -a ctest --test-dir build --output-on-failure \
  -j "$((jobs + 1))"

if [ "${ORV_FAST:-0}" != 1 ]; then
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DORV_CORE_ONLY=ON -DORV_BUILD_BENCH=OFF \
            -DORV_SANITIZE=address,undefined
  step "asan build" cmake --build build-asan -j "$jobs"
  step "asan tests" env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE slow

  configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DORV_CORE_ONLY=ON -DORV_BUILD_BENCH=OFF \
            -DORV_SANITIZE=thread -DORV_THREAD_TESTS_ONLY=ON
  step "tsan build" cmake --build build-tsan -j "$jobs" --target orv_threads_tests
  step "tsan tests" env TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads --no-tests=error
fi
echo "All tests passed."
