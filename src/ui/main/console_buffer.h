// Console text on its way from the engine thread to the window. The engine appends as fast as
// a program writes; the window takes everything pending at its own pace, so a program that
// writes a thousand lines a second costs the window one update per frame, not one per line.
// Only the last Console::kKeptLength characters can ever be seen, so no more are kept.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace elq::ui {

class ConsoleBuffer {
  public:
    struct Chunk {
        bool cleared = false;  // the window's text goes before the text is appended
        std::string text;
    };

    // Engine thread. Both return true when the window must be told that text is waiting (the
    // first change since the window last took the buffer).
    bool Append(std::string_view text);
    bool Clear();

    // Window thread: everything pending, and the buffer empty again.
    Chunk Take();

  private:
    bool MarkPending();

    std::mutex mutex_;
    Chunk pending_;
    bool notified_ = false;
};

}  // namespace elq::ui
