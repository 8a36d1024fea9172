#!/usr/bin/env bash
# Builds the benchmarks (Release) into build-bench/ and runs them: scripts/bench.sh [FILTER]
# FILTER picks benchmark programs by name (e.g. smf). Comparison scripts in bench/*.sh
# are run separately.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
elq_ensure_packages "${ELQ_BUILD_PACKAGES[@]}" libbenchmark-dev
elq_check_libraries "${ELQ_BUILD_LIBRARIES[@]}" cmake:benchmark:libbenchmark-dev
build="$here/build-bench"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DELQ_TESTS=OFF -DELQ_BENCH=ON >&2
fi
cmake --build "$build" >&2
for program in "$build"/bench/*_bench; do
    case "$(basename "$program")" in *"${1:-}"*) ;; *) continue ;; esac
    echo "== $(basename "$program")"
    "$program"
done
