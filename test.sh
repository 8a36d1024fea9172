#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# ELQ_SANITIZE=1 builds and runs the tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
elq_ensure_packages "${ELQ_BUILD_PACKAGES[@]}" "${ELQ_TEST_PACKAGES[@]}"

if [ "${ELQ_SANITIZE:-0}" = "1" ]; then
    build="$here/build-asan"
    flags=(-DCMAKE_BUILD_TYPE=Debug -DELQ_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
    build="$here/build-test"
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
# The benchmarks are built (not run) so that they keep compiling as the code changes.
cmake -S "$here" -B "$build" -G Ninja -DELQ_WERROR=ON -DELQ_TESTS=ON -DELQ_BENCH=ON \
    "${flags[@]}" >/dev/null
cmake --build "$build" >&2
ctest --test-dir "$build" --output-on-failure -j2
