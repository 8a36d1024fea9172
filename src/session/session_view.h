// What the session tells the window that shows it. Every call has a default that shows
// nothing, for the command line and tests.
#pragma once

#include <cstdint>
#include <string>

namespace elq {

class SessionView {
  public:
    virtual ~SessionView() = default;
    // The Editor's text of the shown section as typed (LF line ends); the session takes it in
    // before it saves, runs or keeps a copy.
    virtual std::string EditorText() const { return {}; }
    // The document was replaced: show its shown section, control settings and title.
    virtual void ShowDocument() {}
    // The document was saved under a name: show the title.
    virtual void ShowTitle() {}
    // The selected folders were replaced.
    virtual void ShowFolders() {}
    // A line for the console, for what the user did without a dialog (dropped files).
    virtual void ShowNote(const std::string& /*text*/) {}
    // Something may have changed; changed tells whether the program now differs from its file.
    virtual void ShowChanged(bool /*changed*/) {}
    // A port chosen last time did not open at start-up; told without a dialog.
    virtual void ShowPortNote(const std::string& /*text*/) {}
    // The list of recent programs changed.
    virtual void ShowRecentPrograms() {}
    // Shut-down goes on (the user answered every question): close what belongs to the session,
    // before its settings are kept and its ports closed.
    virtual void Closing() {}
    // The next recovery copy is due in ms milliseconds: call Session::RecoveryDue() then.
    virtual void RecoveryDueIn(int64_t /*ms*/) {}
};

}  // namespace elq
