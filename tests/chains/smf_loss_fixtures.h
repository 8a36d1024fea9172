// Small MIDI files, one for each way a load and save used to change the music, and the
// real files of a game-music package when it is installed: the corpus the round-trip tests of
// the files and of the text form share.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "chains/smf_test_files.h"

namespace elq::test {

struct NamedMidiFile {
    std::string name;
    std::string file;
};

inline std::string EndAfter(int delta) {
    std::string out;
    AppendDelta(out, static_cast<uint32_t>(delta));
    return out + Bytes({0xFF, 0x2F, 0x00});
}

inline std::vector<NamedMidiFile> LossFixtures() {
    const std::string note = Bytes({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40});
    std::vector<std::string> manyTracks;
    for (int t = 0; t < 130; ++t)
        manyTracks.push_back(Bytes({0x00, 0xC0 | (t % 16), t % 128}) + EndAfter(t));
    return {
        {"trailing bars after the last note", MidiFile(0, 96, {note + EndAfter(96 * 8)})},
        {"tracks ending at different times",
         MidiFile(1, 96,
                  {Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) + EndAfter(1000),
                   note + EndAfter(50)})},
        {"tempo of 84.49 quarter notes per minute",
         MidiFile(0, 96, {Bytes({0x00, 0xFF, 0x51, 0x03, 0x0A, 0xD5, 0xA5}) + note + EndAfter(0)})},
        {"time signature with its own clocks and 32nds",
         MidiFile(0, 96,
                  {Bytes({0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x24, 0x08, 0x00, 0xFF, 0x58, 0x04,
                          0x02, 0x02, 0x18, 0x10}) +
                   note + EndAfter(0)})},
        {"empty track name", MidiFile(1, 96,
                                      {Bytes({0x00, 0xFF, 0x03, 0x00}) + EndAfter(0),
                                       Bytes({0x00, 0xFF, 0x03, 0x00}) + note + EndAfter(0)})},
        {"SysEx split into packets, and an escape",
         MidiFile(0, 96,
                  {Bytes({0x00, 0xF0, 0x03, 0x43, 0x12, 0x00, 0x10, 0xF7, 0x04,
                          0x43, 0x12, 0x00, 0xF7, 0x10, 0xF7, 0x03, 0x90, 0x3C,
                          0x64, 0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) +
                   EndAfter(0)})},
        {"130 tracks", MidiFile(1, 96, manyTracks)},
        {"an empty track among others",
         MidiFile(1, 96, {note + EndAfter(0), EndAfter(0), note + EndAfter(10)})},
        {"a note never ended, and a note-off that closes nothing",
         MidiFile(
             0, 96,
             {Bytes({0x00, 0x80, 0x40, 0x00, 0x00, 0x90, 0x3E, 0x50}) + note + EndAfter(200)})},
    };
}

// The .mid files of the openttd-openmsx package (31 of them); none when it is not installed.
inline std::vector<std::filesystem::path> OpenMsxFiles() {
    const std::filesystem::path folder = "/usr/share/games/openttd/baseset/openmsx";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".mid") files.push_back(entry.path());
    return files;
}

}  // namespace elq::test
