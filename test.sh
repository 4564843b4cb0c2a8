#!/usr/bin/env bash
# Installs what is missing, checks the layers and the code style, builds, and runs every test;
# exits non-zero on any failure.
#   build/        the full build, every test (GUI tests on virtual X servers)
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

# The resources of the full build's tests (tests/CMakeLists.txt): one slot per core and one
# more for the tests that keep a core busy ("cpus"), and as many virtual X servers ("displays")
# for the window tests, each of which takes one server to itself (its key presses go to the
# focused window of its own server). Writes the ctest resource spec to $resource_spec and makes
# the first server DISPLAY; the servers stop with the script.
xvfb_dir=$(mktemp -d)
xvfb_pids=()
trap 'kill "${xvfb_pids[@]}" 2>/dev/null || true; rm -rf "$xvfb_dir"' EXIT
start_displays() {
  local count=$1 i ids=() number
  for i in $(seq 1 "$count"); do
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_dir/$i" \
      >"$xvfb_dir/$i.log" 2>&1 &
    xvfb_pids+=($!)
  done
  for i in $(seq 1 "$count"); do
    # The server writes its display number once it accepts connections.
    for _ in $(seq 1 300); do
      number=$(tr -dc 0-9 <"$xvfb_dir/$i")
      [ -n "$number" ] && break
      sleep 0.1
    done
    if [ -z "$number" ]; then
      echo "virtual X server $i did not start:" >&2
      cat "$xvfb_dir/$i.log" >&2
      exit 1
    fi
    ids+=("{\"id\": \"x$number\", \"slots\": 1}")
    [ "$i" -gt 1 ] || export DISPLAY=":$number"
  done
  resource_spec=$xvfb_dir/resources.json
  local IFS=,
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [%s], %s}]}\n' \
    "${ids[*]}" "\"cpus\": [{\"id\": \"all\", \"slots\": $count}]" >"$resource_spec"
}

step "layer check" /usr/bin/python3 scripts/check_layers.py
step "style check" bash scripts/check_format.sh

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "build" cmake --build build -j "$jobs"
# A window test without a display fails here (it only skips in a developer's plain ctest), so
# a virtual X server that did not start turns the run red. The busy tests are held to their
# resource; the ctest slots beyond it are for the long tests that mostly wait.
start_displays "$((jobs + 1))"
long_tests=$(ctest --test-dir build -N -L long | grep -c 'Test *#' || true)
step "tests" env ORV_REQUIRE_DISPLAY=1 ctest --test-dir build --output-on-failure \
  -j "$((jobs + 1 + long_tests))" --resource-spec-file "$resource_spec"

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
