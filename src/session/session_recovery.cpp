// Session: recovery copies of unsaved work, and the offer to restore what a lost window left.
// What to keep and when lives in RecoveryKeeper; the view only runs the timer it asks for.
#include "session/session.h"

namespace elq {

namespace {

std::string ChainList(const std::vector<int>& chains) {
    std::string list;
    for (size_t i = 0; i < chains.size(); ++i) {
        if (i > 0) list += i + 1 == chains.size() ? " and " : ", ";
        list += std::to_string(chains[i]);
    }
    return list;
}

std::string RecoveryQuestion(const LeftWork& left) {
    std::string kept;
    if (left.hasProgram) {
        kept = left.programTitle.empty() ? std::string("a new program, never saved")
                                         : "the program \"" + left.programTitle + "\"";
    }
    if (!left.chains.empty()) {
        if (!kept.empty()) kept += " and ";
        kept += (left.chains.size() == 1 ? "chain " : "chains ") + ChainList(left.chains);
    }
    return "Elqworks was not closed normally last time. Unsaved work was kept: " + kept +
           ".\n\nRestore it? (No deletes the kept copy.)";
}

}  // namespace

// Something may have changed: the copy follows a few seconds after changes pause.
void Session::NoteChange() {
    view_->ShowChanged(document_.Changed());
    if (!recovery_.Enabled()) return;
    recovery_.Touched();
    if (const std::optional<int64_t> ms = recovery_.MsUntilDue()) view_->RecoveryDueIn(*ms);
}

void Session::RecoveryDue() {
    const std::optional<int64_t> ms = recovery_.MsUntilDue();
    if (!ms) return;
    if (*ms > 0) {
        view_->RecoveryDueIn(*ms);
        return;
    }
    KeepRecoveryCopy();
}

// Writing a chain moves its Cursor, which belongs to the engine while a run goes or a chain
// plays; the copy waits for the run's end or the playback's.
void Session::KeepRecoveryCopy() {
    if (!recovery_.Enabled() || EngineBusy() || shut_down_) return;
    UnsavedWork work;
    if (document_.Changed()) {
        TakeEditorText();
        work.program = &document_.Document();
        work.programPath = document_.Path();
        work.programTitle = document_.TitleName();
    }
    for (int chain = 1; chain <= kChainItems; ++chain) {
        if (store_.Header(chain).Changed) work.chains.push_back(chain);
    }
    const Status kept = recovery_.Keep(work, store_);
    // Said once: a message at every pause in typing would be worse than none.
    if (kept.ok() || recovery_error_shown_) return;
    recovery_error_shown_ = true;
    prompts_->ShowMessage("No recovery copy of the unsaved work could be kept. " + kept.message(),
                          "");
}

void Session::OfferRecovery() {
    const std::optional<LeftWork> left = recovery_.FindLeftWork();
    if (!left) return;
    if (!prompts_->AskYesNo(RecoveryQuestion(*left))) {
        recovery_.Discard(*left);
        return;
    }
    const RestoredWork restored = recovery_.Restore(*left, store_);
    if (restored.program) {
        document_.Restore(*restored.program, restored.programPath, restored.programTitle);
        view_->ShowDocument();
    }
    for (int chain : restored.chains)
        history_.Drop(chain);
    if (!restored.status.ok()) prompts_->ShowMessage(restored.status.message(), "");
    KeepRecoveryCopy();
}

}  // namespace elq
