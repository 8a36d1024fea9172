#!/usr/bin/env bash
# Builds the MIDI file reader's fuzz target with clang (libFuzzer, ASan, UBSan) into
# build-fuzz/ and runs it: scripts/fuzz.sh SECONDS
# The corpus grows in fuzz/corpus-run/ (seeded from fuzz/corpus/); crashing inputs are kept in
# fuzz/crashers/, to be added to tests/data/smf-crashers/ as regression tests.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:?usage: scripts/fuzz.sh SECONDS}"
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
elq_ensure_packages "${ELQ_BUILD_PACKAGES[@]}" clang libclang-rt-dev
elq_check_libraries "${ELQ_BUILD_LIBRARIES[@]}"
build="$here/build-fuzz"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
        -DELQ_SANITIZE=ON -DELQ_TESTS=OFF -DELQ_FUZZ=ON >&2
fi
cmake --build "$build" --target smf_reader_fuzz >&2
mkdir -p "$here/fuzz/corpus-run" "$here/fuzz/crashers"
exec "$build/fuzz/smf_reader_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$here/fuzz/crashers/" "$here/fuzz/corpus-run" "$here/fuzz/corpus"
