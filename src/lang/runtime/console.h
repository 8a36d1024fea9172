// The output console: the text that compiler, interpreter, DISPLAY and INPUT write into, and
// that the user may type into. The window and the terminal show it; they learn of changes
// through a ConsoleObserver.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace elq::lang {

class ConsoleObserver {
  public:
    virtual ~ConsoleObserver() = default;
    // text was appended at the end (the console may also have dropped text at its start).
    virtual void ConsoleAppended(std::string_view text) = 0;
    // The console was emptied.
    virtual void ConsoleCleared() = 0;
};

class Console {
  public:
    // After an append leaves more than kMaxLength characters, only the last kKeptLength stay.
    static constexpr size_t kMaxLength = 10000;
    static constexpr size_t kKeptLength = 10001;

    void SetObserver(ConsoleObserver* observer) { observer_ = observer; }
    const std::string& Text() const { return text_; }

    void Clear();
    // Appends text as a line of its own, followed by CR LF; an empty text appends an empty line.
    void AppendLine(std::string_view text);
    // Appends text unchanged (the INPUT prompt).
    void AppendText(std::string_view text);
    // What the user typed, with the CR LF that Enter inserts.
    void Type(std::string_view text) { AppendText(text); }

    // The reply to the last INPUT prompt: the text after the leftmost "? " of the last line, up
    // to the CR LF that ends the console. Nothing when the last line holds no "?".
    std::optional<std::string> ReadInputReply() const;

  private:
    void Append(std::string_view text);

    std::string text_;
    ConsoleObserver* observer_ = nullptr;
};

}  // namespace elq::lang
