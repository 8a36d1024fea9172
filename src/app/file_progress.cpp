/*
 * Keeps a single status line on the error stream that follows a FOREACHFILE walk. Update redraws
 * the line only when the walk's folder or file index has changed since the last draw, and Describe
 * builds the line's text. Clear wipes the line and resets the remembered indices, so the next
 * Update draws again.
 */
#include "app/file_progress.h"

#include <sys/ioctl.h>

namespace elq::app {

namespace {
// A carriage return followed by erase-to-end-of-line, so each new text replaces the previous one
// in place.
constexpr const char* kWipeLine = "\r\x1b[K";
}  // namespace

std::string FileProgress::Describe(const lang::FileWalk& walk) {
    std::string text;
    if (walk.folders.size() > 1) {
        text = "Folder " + std::to_string(walk.folderIndex + 1) + " of " +
               std::to_string(walk.folders.size()) + ", file ";
    } else {
        text = "File ";
    }
    const auto& path = walk.files[static_cast<size_t>(walk.fileIndex)];
    text += std::to_string(walk.fileIndex + 1) + " of " + std::to_string(walk.files.size()) + ": " +
            lang::SplitPath(path).fileName;
    return text;
}

void FileProgress::Update(const lang::FileWalk& walk) {
    if (!enabled_) return;
    if (walk.folderIndex == folder_index_ && walk.fileIndex == file_index_) return;
    folder_index_ = walk.folderIndex;
    file_index_ = walk.fileIndex;
    // An index outside files, such as -1 once the walk has ended, wipes the line instead of
    // describing it.
    const bool onFile = walk.fileIndex >= 0 && walk.fileIndex < static_cast<int>(walk.files.size());
    if (!onFile) {
        Clear();
        return;
    }
    std::string text = Describe(walk);
    // The text is cut to width_ - 1 columns so it never reaches the last column: with width 80, a
    // 95-character text keeps 79. A width of 1 or less leaves the text uncut.
    if (width_ > 1 && text.size() >= static_cast<size_t>(width_)) {
        text.resize(static_cast<size_t>(width_ - 1));
    }
    err_ << kWipeLine << text << std::flush;
    shown_ = true;
}

void FileProgress::Clear() {
    if (!shown_) return;
    err_ << kWipeLine << std::flush;
    shown_ = false;
    folder_index_ = -1;
    file_index_ = -1;
}

int TerminalWidth(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace elq::app
