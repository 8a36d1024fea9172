#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# ELQ_SANITIZE=1 builds and runs the tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
elq_ensure_packages "${ELQ_BUILD_PACKAGES[@]}" "${ELQ_RUN_PACKAGES[@]}" "${ELQ_TEST_PACKAGES[@]}"
elq_check_libraries "${ELQ_BUILD_LIBRARIES[@]}" "${ELQ_TEST_LIBRARIES[@]}"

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

# ctest's own summary stays as it is; the tests that could not run follow on one line.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
set +e
ctest --test-dir "$build" --output-on-failure --no-tests=error -j2 | tee "$log"
status=${PIPESTATUS[0]}
set -e
awk '/^[[:space:]]*[0-9]+ - .* \(Skipped\)$/ {
        sub(/^[[:space:]]*[0-9]+ - /, ""); sub(/ \(Skipped\)$/, "")
        list = list (list == "" ? "" : ", ") $0
    }
    END { print "Skipped: " (list == "" ? "none" : list) }' "$log"
exit "$status"
