// The state of a run that is not in the variable table.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "chains/smf_writer.h"
#include "lang/file_walk.h"

namespace elq::lang {

struct RunState {
    bool Running = false;        // a run is in progress; Stop clears it
    bool InputDone = true;       // false only while INPUT waits for Enter
    bool Standby = false;        // standby mode is on
    bool EndedByError = false;   // a run-time error in an event section ended the run
    int16_t ClockState = 0;      // 0 no clock, 1 internal (STARTCLOCK), 2 external (MIDI Start)
    int64_t LastClockTime = 0;   // ms, when the MIDI Clocks section was last entered
    int32_t ProgramCounter = 0;  // instruction being executed (for queries; see RunSection)
    std::array<bool, 256> KeyDown{};
    std::string CurrentFilePath;  // last file loaded by the walk or LOADFILE; kept between runs
    OverwriteMemory Overwrite;    // SAVEFILE's overwrite answer, asked at most once per run
    FileWalk Walk;
    std::mt19937 Random;  // RANDOM; seeded from the clock at every run
};

}  // namespace elq::lang
