// The session's way to the thread that runs programs and plays the editors' chains. The window
// gives it a Qt engine; tests a fake that records what was asked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chains/note_names.h"
#include "lang/compiler/compiler.h"

namespace elq {

struct RunRequest {
    lang::SectionTexts texts;
    std::vector<std::string> folders;
    std::array<int32_t, 5> controls{};
    MiddleC middleC = kDefaultMiddleC;  // NOTENAME's octaves
};

class RunEngine {
  public:
    virtual ~RunEngine() = default;
    // Starts a compile and run; ignored while one goes or a chain plays.
    virtual void Start(const RunRequest& request) = 0;
    virtual bool IsRunning() const = 0;
    // An editor's chain plays: the chains and ports belong to the engine meanwhile.
    virtual bool IsPlaying() const = 0;
    // Stop acts at once; StopAndWait returns once the run (if any) has finished.
    virtual void Stop() = 0;
    virtual void StopAndWait() = 0;
    // Silence now when idle, at the next yield during a run.
    virtual void Silence() = 0;
};

}  // namespace elq
