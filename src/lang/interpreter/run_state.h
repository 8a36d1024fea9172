// The state of a run that is not in the variable table.
//
// Threads: the thread that runs the program (the engine thread) owns all of it. Running,
// InputDone and Standby are atomic so that another thread (the window's) may read them, and
// StopRequested and InputDone so that another thread may set them (Interpreter::Stop and
// EnterPressed); everything else is the engine thread's alone.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "chains/note_names.h"
#include "lang/interpreter/call_stack.h"
#include "lang/interpreter/run_fault.h"
#include "lang/runtime/file_walk.h"
#include "lang/runtime/midi_files.h"
#include "lang/runtime/tempo_maps.h"

namespace elq::lang {

struct RunState {
    std::atomic<bool> Running = false;   // a run is in progress; cleared when it must end
    std::atomic<bool> InputDone = true;  // false only while INPUT waits for Enter
    std::atomic<bool> Standby = false;   // standby mode is on
    // The run must end: Stop was pressed, or an event section met a run-time error. Every
    // section looks at it at its checkpoints (see interpreter.cpp); the wait loops on every
    // pass.
    std::atomic<bool> StopRequested = false;
    // The host has no more replies for INPUT (standard input has ended); set with InputDone.
    std::atomic<bool> InputEnded = false;
    std::optional<RunFault> Fault;  // the run-time error that ended the last run
    CallStack Calls;                // the CALLs in progress, of every section
    int16_t ClockState = 0;         // 0 no clock, 1 internal (STARTCLOCK), 2 external (MIDI Start)
    int64_t LastClockTime = 0;      // ms, when the MIDI Clocks section was last entered
    int32_t ProgramCounter = 0;     // instruction whose routine runs (for queries; see RunSection)
    std::array<bool, 256> KeyDown{};
    std::string CurrentFilePath;  // last file loaded by the walk or LOADFILE; kept between runs
    OverwriteMemory Overwrite;    // SAVEFILE's overwrite answer, asked at most once per run
    bool SaveFailed = false;      // a SAVEFILE of this run could not write its file
    bool LoadFailed = false;      // a load of this run failed or read its file only partly
    FileWalk Walk;
    std::mt19937 Random;          // RANDOM; seeded from the clock at every run, or from Seed
    std::optional<int32_t> Seed;  // run --seed: as RANDOMIZE Seed before Main
    // run --set: variables given their values before Main; an INPUT of one of them takes
    // its value without asking. Slots of the compiled program.
    std::vector<std::pair<int32_t, std::string>> Presets;
    MiddleC Middle = kDefaultMiddleC;  // run --middle-c, or the window's setting: NOTENAME
    TempoMaps Tempos;                  // Milliseconds, TICKSTOMS and MSTOTICKS

    // For the engine thread: true when the run must end, and then Running is false.
    bool MustStop() {
        if (!StopRequested.load(std::memory_order_acquire)) return false;
        Running = false;
        return true;
    }
};

}  // namespace elq::lang
