// Session: the Chain menu's commands, their captions, and files dropped on the window.
#include <algorithm>
#include "base/safe_file.h"
#include "base/text_lines.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"
#include "lang/documents/program_load.h"
#include "lang/documents/program_text.h"
#include "lang/runtime/file_walk.h"
#include "lang/runtime/midi_files.h"
#include "session/paths.h"
#include "session/session.h"

namespace elq {

namespace {

constexpr const char* kBusyNote = "Files are not opened while a program runs or a chain plays.";

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A MIDI file is told by its first bytes, or by its name when it cannot be read.
bool IsMidiFile(const std::string& path, const std::string& bytes) {
    if (bytes.starts_with("MThd")) return true;
    if (!bytes.empty()) return false;
    const std::string name = Lowered(lang::SplitPath(path).fileName);
    return name.ends_with(".mid") || name.ends_with(".midi") || name.ends_with(".kar");
}

// A program file, or text with a section or control header such as [Main]: any other text
// would read as a Main section.
bool IsProgram(const std::string& bytes) {
    if (lang::IsBinaryProgram(bytes)) return true;
    for (const std::string_view line : SplitTextLines(bytes)) {
        if (lang::IsHeaderLine(line)) return true;
    }
    return false;
}

}  // namespace

std::string Session::ChainCaption(int chain) const {
    const ChainHeader& header = store_.Header(chain);
    std::string caption = std::to_string(chain) + ": ";
    if (!header.FileName.empty()) {
        caption += header.FileName;
    } else {
        const bool empty = !ChainStore::IsEventPointer(store_.First(chain));
        caption += empty ? "< Empty >" : "< New >";
    }
    return header.Changed ? caption + " *" : caption;
}

void Session::ClearChain(int chain) {
    if (!prompts_->AskYesNo("OK to clear chain " + std::to_string(chain) + "?")) return;
    store_.ClearChain(chain);
    history_.Drop(chain);
    NoteChange();
}

FileDialogRequest Session::MidiDialog(const char* caption, const std::string& folder,
                                      const std::string& proposed) const {
    return {caption, folder, proposed, std::string(kAllFilesFilter) + ";;" + kMidiFilesFilter,
            kMidiFilesFilter};
}

void Session::LoadChain(int chain) {
    store_.SetCurrentChain(chain);
    if (store_.Header(chain).Changed && !AskSaveChain(chain)) return;
    const auto chosen = dialogs_->OpenFileName(MidiDialog("Load MIDI file", midi_file_folder_, ""));
    if (!chosen || chosen->empty()) return;
    if (!PathExists(*chosen)) {
        prompts_->ShowMessage(*chosen + " not found.", "");
        return;
    }
    LoadChainFile(chain, *chosen);
}

// True when the chain holds the file's events; the reader has shown what went wrong.
bool Session::LoadChainFile(int chain, const std::string& path) {
    const bool loaded = lang::ReadMidiFile(store_, chain, path, *prompts_);
    history_.Drop(chain);
    store_.Header(chain).Changed = false;
    midi_file_folder_ = lang::SplitPath(path).folderName;
    if (loaded) MidiFileUsed(path);
    KeepRecoveryCopy();
    return loaded;
}

// A MIDI file loaded or saved heads the recent MIDI files.
void Session::MidiFileUsed(const std::string& path) {
    recent_midi_.Add(AbsolutePath(path));
    KeepRecent(recent_midi_);
}

void Session::OpenRecentMidiFile(const std::string& path) {
    if (!PathExists(path)) {
        prompts_->ShowMessage(path + " not found", "");
        recent_midi_.Remove(path);
        KeepRecent(recent_midi_);
        return;
    }
    if (EngineBusy()) {
        view_->ShowNote(kBusyNote);
        return;
    }
    LoadIntoEmptyChain(path);
}

// Loads a MIDI file into the first empty chain, with a note in the console.
bool Session::LoadIntoEmptyChain(const std::string& path) {
    const std::string name = lang::SplitPath(path).fileName;
    const int chain = FirstEmptyChain();
    if (chain == 0) {
        view_->ShowNote("No empty chain for " + name + ".");
        return false;
    }
    if (!LoadChainFile(chain, path)) return false;
    view_->ShowNote(name + " loaded into chain " + std::to_string(chain) + ".");
    return true;
}

void Session::SaveChain(int chain) {
    const auto chosen = dialogs_->SaveFileName(
        MidiDialog("Save MIDI file", midi_file_folder_, store_.Header(chain).FileName));
    if (!chosen || chosen->empty()) return;
    if (WriteChain(chain, *chosen)) midi_file_folder_ = lang::SplitPath(*chosen).folderName;
}

void Session::SaveChainToFile(int chain) {
    const std::string path = store_.Header(chain).FileName;
    if (path.empty()) {
        SaveChain(chain);
    } else {
        // Its own file: replaced without the question a new name would ask.
        WriteChain(chain, path, true);
    }
}

// Writes chain to path; Changed clears only when the file was written, so a declined or failed
// save is offered again at exit.
bool Session::WriteChain(int chain, const std::string& path, bool replace) {
    lang::OverwriteMemory replacing{lang::OverwriteAnswer::kOverwrite};
    const SmfWriteResult result =
        lang::SaveMidiFile(store_, chain, WithDefaultExtension(path, ".mid"), *prompts_,
                           replace ? &replacing : nullptr);
    if (result.Code() == SmfWriteStatus::kFailed)
        prompts_->ShowMessage(result.status.message(), "");
    if (!result.status.ok()) return false;
    store_.Header(chain).Changed = false;
    MidiFileUsed(WithDefaultExtension(path, ".mid"));
    KeepRecoveryCopy();
    return true;
}

bool Session::AskSaveChain(int chain) {
    const std::string question =
        "MIDI chain " + std::to_string(chain) + " has been changed, save it?";
    return AskThenSave(question, [this, chain] {
        const auto chosen = dialogs_->SaveFileName(
            MidiDialog("Save MIDI file", program_folder_, store_.Header(chain).FileName));
        if (!chosen || chosen->empty()) return false;
        return WriteChain(chain, *chosen);
    });
}

// A chain with no events and no file name; 0 when every chain holds something.
int Session::FirstEmptyChain() const {
    for (int chain = 1; chain <= kChainItems; ++chain) {
        const ChainHeader& header = store_.Header(chain);
        if (header.FileName.empty() && !header.Changed &&
            !ChainStore::IsEventPointer(store_.First(chain)))
            return chain;
    }
    return 0;
}

void Session::DropFiles(const std::vector<std::string>& paths, bool named) {
    if (EngineBusy()) {
        view_->ShowNote(kBusyNote);
        return;
    }
    std::string program;
    std::string programBytes;
    for (const std::string& path : paths) {
        std::string bytes;
        const Status read = ReadFileBytes(path, bytes);
        if (IsMidiFile(path, bytes)) {
            LoadIntoEmptyChain(path);
        } else if (!read.ok()) {
            prompts_->ShowMessage(read.message(), "");
        } else if (!named && !IsProgram(bytes)) {
            prompts_->ShowMessage(path + " is neither a program nor a MIDI file.", "");
        } else if (program.empty()) {
            program = path;
            programBytes = std::move(bytes);
        } else {
            view_->ShowNote(lang::SplitPath(path).fileName +
                            " was not opened: one program opens at a time.");
        }
    }
    if (program.empty()) return;
    // Read in either form, as the command line's run does, before the question: a file that
    // is no program leaves the changed one alone.
    lang::ProgramDocument read = lang::NewProgramDocument();
    if (const Status loaded = lang::LoadProgram(program, read); !loaded.ok()) {
        prompts_->ShowMessage(loaded.message(), "");
        return;
    }
    if (!SettleProgram()) return;
    if (lang::IsBinaryProgram(programBytes)) {
        TakeOpened(read, AbsolutePath(program));
    } else {
        TakeImported(read);
    }
}

}  // namespace elq
