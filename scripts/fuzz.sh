#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, ASan, UBSan) into build-fuzz/ and runs it:
# scripts/fuzz.sh SECONDS [smf|lang|program]
# smf (the default) fuzzes the MIDI file reader: the corpus grows in fuzz/corpus-run/ (seeded
# from fuzz/corpus/); crashing inputs are kept in fuzz/crashers/, to be added to
# tests/data/smf-crashers/ as regression tests. lang compiles and runs programs, SAVEFILE
# included: the corpus grows in fuzz/lang-corpus-run/ (seeded from fuzz/lang-corpus/). program
# reads bytes as a program file and as the text form (seeded and growing as lang does).
# FUZZ_RUNS=N stops after N executions instead of SECONDS (FUZZ_RUNS=0 replays the corpus only).
# FUZZ_MAX_LEN=N caps the input size (default 65536 for smf and program, 4096 for lang).
# FUZZ_FAST=1 builds with UBSan but without ASan (build-fuzz-fast/), about twice the executions
# a second for long runs; replay their corpus in the ASan build afterwards with FUZZ_RUNS=0.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:?usage: scripts/fuzz.sh SECONDS [smf|lang]}"
target="${2:-smf}"
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
elq_ensure_packages "${ELQ_BUILD_PACKAGES[@]}" clang libclang-rt-dev
elq_check_libraries "${ELQ_BUILD_LIBRARIES[@]}"
if [ "${FUZZ_FAST:-0}" = 1 ]; then
    build="$here/build-fuzz-fast"
    flags=(-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,undefined -fno-sanitize-recover=all"
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=undefined" -DELQ_SANITIZE=OFF)
else
    build="$here/build-fuzz"
    flags=(-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DELQ_SANITIZE=ON)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ "${flags[@]}" -DELQ_TESTS=OFF -DELQ_FUZZ=ON >&2
fi
case "$target" in
    smf) program=smf_reader_fuzz seeds=corpus max_len=65536 ;;
    lang) program=lang_fuzz seeds=lang-corpus max_len=4096 ;;
    program) program=program_file_fuzz seeds=lang-corpus max_len=65536 ;;
    *) echo "scripts/fuzz.sh: no fuzz target '$target' (smf, lang or program)" >&2; exit 1 ;;
esac
cmake --build "$build" --target "$program" >&2
mkdir -p "$here/fuzz/$seeds-run" "$here/fuzz/crashers"
runs="${FUZZ_RUNS:--1}"
exec "$build/fuzz/$program" -max_total_time="$seconds" -runs="$runs" -max_len="${FUZZ_MAX_LEN:-$max_len}" -timeout=10 \
    -artifact_prefix="$here/fuzz/crashers/" "$here/fuzz/$seeds-run" "$here/fuzz/$seeds"
