// Names of the 128 program (patch) numbers, shown for program changes. They come from
// patches.ini: line k + 1 names program k. The user's copy in the configuration folder wins
// over the one Elqworks ships.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/status.h"

namespace elq {

constexpr int kPatchCount = 128;
using PatchNames = std::array<std::string, kPatchCount>;

inline constexpr std::string_view kPatchesFileName = "patches.ini";

// Line k + 1 of text names program k; lines end in LF or CR LF. Lines after the 128th are
// ignored; programs without a line get an empty name.
PatchNames ParsePatchNames(std::string_view text);

struct PatchNamesLoad {
    PatchNames names;
    // Fails with why the user's file could not be read; the shipped names are used then.
    Status status;
};

// The names from folder + "patches.ini" when that file exists, else from shippedText.
PatchNamesLoad LoadPatchNames(const std::string& folder, std::string_view shippedText);

}  // namespace elq
