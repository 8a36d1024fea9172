// FOREACHFILE's progress on a terminal: one line on standard error, rewritten in place as the
// walk moves on, and wiped before anything else is printed.
#pragma once

#include <ostream>
#include <string>

#include "lang/runtime/file_walk.h"

namespace elq::app {

class FileProgress {
  public:
    // Shows nothing unless enabled (standard error is a terminal). width is the terminal's
    // width in columns; longer lines are cut so that the line never wraps.
    FileProgress(std::ostream& err, bool enabled, int width)
        : err_(err), enabled_(enabled), width_(width) {}

    // Shows where walk stands, when that changed since the last call.
    void Update(const lang::FileWalk& walk);
    // Removes the line, if one shows.
    void Clear();

    // "File 3 of 10: a.mid", with the folder counted when there are several.
    static std::string Describe(const lang::FileWalk& walk);

  private:
    std::ostream& err_;
    bool enabled_;
    int width_;
    bool shown_ = false;
    int folder_index_ = -1;
    int file_index_ = -1;
};

// The columns of the terminal on fd, or 80 when it does not say.
int TerminalWidth(int fd);

}  // namespace elq::app
