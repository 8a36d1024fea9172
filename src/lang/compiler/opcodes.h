// The instruction set of the ELQ interpreter. Operands are variable slots (see instruction.h);
// Link is the instruction number of a block's partner or a jump's target.
#pragma once

#include <cstdint>

namespace elq::lang {

enum class Op : int16_t {
    kNone = 0,              // never emitted; index 0 of the instruction list
    kLet = 1,               // op1 = op2, or op1 = FunctionCode(op2 .. op10)
    kForEachFile = 2,       // load the first file of the selected folders; Link: its NEXTFILE
    kNextFile = 3,          // load the next file, jump to Link + 1 if there was one
    kSetEvent = 4,          // Pointer = op1; load the event variables
    kSetNextEvent = 5,      // Pointer = next of Pointer; load the event variables
    kSetPreviousEvent = 6,  // Pointer = previous of Pointer; load the event variables
    kInsertEvent = 7,       // queue an insert of the event variables (op1: position hint)
    kUpdateEvent = 8,       // queue replacing the event at Pointer
    kDeleteEvent = 9,       // queue deleting the event at Pointer
    kIf = 10,               // unless op1 Compare op2 (or the steps at Expr) holds, jump to Link + 1
                            // (past its ENDIF, or into the branch after its next ELSE)
    kEndIf = 11,            // nothing; Link: its IF
    kDisplay = 12,          // console line of op1 .. op11, each followed by a space
    kDoWhile = 13,          // unless the test (as IF's) holds, jump to Link + 1
    kLoop = 14,             // jump to Link (its DOWHILE)
    kSaveFile = 15,         // write chain Chain to FolderName + FileName
    kLoadFile = 16,         // read FolderName + FileName into the current chain
    kUpdateChains = 17,     // apply the pending-change queue
    kClearChain = 18,       // empty chain Chain
    kLabel = 19,            // nothing; LabelName is a GOTO target
    kGoto = 20,             // jump to Link (the LABEL)
    kInput = 21,            // prompt on the console and read a reply into op1
    kSendEvent = 22,        // send the event variables to output port MidiOut
    kStartClock = 23,       // start the internal MIDI clock
    kStartStandby = 24,     // wait, running event sections, until STOPSTANDBY or Stop
    kStopStandby = 25,      // end standby
    kSectionEnd = 26,       // end of a section
    kElse = 27,       // jump to Link + 1 (past its ENDIF); a failed test before it lands after it
    kElseIf = 28,     // as IF: Link is the next ELSE or the ENDIF
    kSub = 29,        // skip the subroutine: jump to Link + 1 (past its ENDSUB); its
                      // FunctionCode parameters are op1 ..
    kEndSub = 30,     // return to the instruction after the CALL, parameters restored; op1: a
                      // result variable to clear, or 0
    kCall = 31,       // remember the next instruction, give the SUB's parameters the values of
                      // op1 .. (FunctionCode of them), jump to Link + 1 (the SUB's body)
    kReturn = 32,     // as ENDSUB
    kRandomize = 33,  // seed RANDOM with op1
    kForEachEvent = 34,  // walk chain op1, or Chain without op1 (chain_walks.h); Link: NEXTEVENT
    kNextEvent = 35,     // on to the walk's next event and jump to Link + 1, or end the walk
};

constexpr int kOpcodeCount = 36;

// The keyword of an opcode as the user writes it ("LET", "FOREACHFILE", ...); "SectionEnd" for
// the end of a section and "" for kNone.
const char* OpcodeName(Op op);

}  // namespace elq::lang
