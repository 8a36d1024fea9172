#!/usr/bin/env bash
# Imports run one way: app -> ui -> lang -> playback -> chains, midi -> base, and chains and
# midi never include each other. Every #include "folder/..." in src/ must name a folder that the
# including folder may use.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
declare -A allowed=(
    [base]="base"
    [chains]="base chains"
    [midi]="base midi"
    [playback]="base chains midi playback"
    [lang]="base chains midi playback lang"
    [ui]="base chains midi playback lang ui"
    [app]="base chains midi playback lang ui app"
)
faults=0
for folder in "${!allowed[@]}"; do
    [ -d "$root/src/$folder" ] || continue
    while IFS= read -r line; do
        used="$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"${line#*:}")"
        if ! grep -qw "$used" <<<"${allowed[$folder]}"; then
            echo "FAIL: src/$line (src/$folder may not include src/$used)"
            faults=$((faults + 1))
        fi
    done < <(cd "$root/src" && grep -rnE '^#include "[a-z_]+/' "$folder" || true)
done
[ "$faults" -eq 0 ] || exit 1
echo "layers: every include runs one way"
