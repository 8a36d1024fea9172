#!/usr/bin/env bash
# Imports run one way: app -> ui -> session -> lang -> playback -> chains, midi -> base, and chains and
# midi never include each other. Every #include "folder/..." in src/ must name a folder that the
# including folder may use, and nothing below ui includes Qt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/src"
grep -rnE '^#include "[a-z_]+/' . | awk '
    BEGIN {
        allowed["base"] = " base "
        allowed["chains"] = " base chains "
        allowed["midi"] = " base midi "
        allowed["playback"] = " base chains midi playback "
        allowed["lang"] = " base chains midi playback lang "
        allowed["session"] = " base chains midi playback lang session "
        allowed["ui"] = " base chains midi playback lang session ui "
        allowed["app"] = " base chains midi playback lang session ui app "
    }
    {
        split($0, path, "/")
        folder = path[2]
        match($0, /#include "[a-z_]+\//)
        used = substr($0, RSTART + 10, RLENGTH - 11)
        if (!(folder in allowed) || index(allowed[folder], " " used " ") == 0) {
            print "FAIL: src/" substr($0, 3) " (src/" folder " may not include src/" used ")"
            faults++
        }
    }
    END { if (faults > 0) exit 1; print "layers: every include runs one way" }'
if grep -rnE '^#include <Q' base chains midi playback lang session; then
    echo "FAIL: Qt included below src/ui"
    exit 1
fi
