#!/usr/bin/env bash
# Installs what is missing, builds Elqworks (Release) into build/ and runs it with the given arguments.
# Only Elqworks itself writes to standard output.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
elq_ensure_packages "${ELQ_BUILD_PACKAGES[@]}" "${ELQ_RUN_PACKAGES[@]}"
elq_check_libraries "${ELQ_BUILD_LIBRARIES[@]}"

build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DELQ_TESTS=OFF >/dev/null
cmake --build "$build" --target elqworks >&2
exec "$build/elqworks" "$@"
