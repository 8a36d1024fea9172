// Standby mode: STARTCLOCK, STARTSTANDBY, STOPSTANDBY, the entry step of the event sections
// (MIDI In, MIDI Clocks, PC Key, Mouse), and the handlers through which MIDI input, PC keys and
// the on-screen controls start those sections.
//
// The handlers are for the surroundings to call on the thread that runs the program, from
// inside Host::ProcessEvents (where STARTSTANDBY waits). Outside standby they do nothing, and
// what arrives then is lost for the program:
//   - MIDI input delivery: OnMidiInput for every short message received on a selected input
//     port (port numbered from 0; status 255 is dropped before it). MIDI In runs for it, but a
//     MIDI Clock (248) between a MIDI Start and its Stop runs MIDI Clocks instead. OnMidiSysEx
//     for a whole system exclusive message: MIDI In runs with Type 11 and the bytes as hex Text.
//   - The window's key handlers: OnKeyDown / OnKeyUp with the virtual key code (0..255); when
//     they return true the key belongs to the program and is swallowed.
//   - The on-screen controls: OnControlAction with the action (1 press, 2 drag, 3 release), the
//     control 1..5 and the value it shows after the action.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lang/compiler/compiler.h"
#include "lang/interpreter/run_context.h"

namespace elq::lang {

// Section numbers of the event sections and the actions they are entered with.
constexpr int kMidiInSection = 1;
constexpr int kMidiClocksSection = 2;
constexpr int kPcKeySection = 3;
constexpr int kMouseSection = 4;
constexpr int kKeyPressed = 1;
constexpr int kKeyReleased = 2;
constexpr int kControlPress = 1;
constexpr int kControlDrag = 2;
constexpr int kControlRelease = 3;

Status CompileStartClock(CompileContext& ctx);
Status CompileStartStandby(CompileContext& ctx);
Status CompileStopStandby(CompileContext& ctx);

void ExecStartClock(RunContext& ctx, const Instruction& ins);
// Waits until STOPSTANDBY or Stop, yielding to the host so that the event sections run; with
// the internal clock on, runs MIDI Clocks 24 times per beat of Tempo. A Tempo of 0 then is a
// run-time error.
void ExecStartStandby(RunContext& ctx, const Instruction& ins);
void ExecStopStandby(RunContext& ctx, const Instruction& ins);

// Sets the entry variables of event section 1..4 from a to d before it runs. Returns false
// when the section must not run (MIDI In with a system status other than Start and Stop).
bool EnterSection(RunContext& ctx, int section, int a, int b, int c, int d);

void OnMidiInput(RunContext& ctx, int port, int status, int data1, int data2);
void OnMidiSysEx(RunContext& ctx, int port, std::string_view bytes);
bool OnKeyDown(RunContext& ctx, int key);
bool OnKeyUp(RunContext& ctx, int key);
void OnControlAction(RunContext& ctx, int action, int control, int value);

}  // namespace elq::lang
