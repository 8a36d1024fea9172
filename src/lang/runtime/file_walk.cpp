/*
 * Walks the host's selected folders file by file, loading each file into chain 1 and setting
 * FileName, FolderName and Division for the program. StartFileWalk resets the FileWalk held in
 * ctx.run.Walk and calls AdvanceFile. AdvanceFile steps fileIndex through the current folder's
 * list, and when that list is used up it moves folderIndex on and lists the next entry with
 * ListWalkFiles. Files that do not load are passed over. Both indices start at -1, so the first
 * step selects element 0.
 */
#include "lang/runtime/file_walk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "lang/compiler/words.h"
#include "lang/interpreter/run_context.h"
#include "lang/runtime/midi_files.h"

namespace elq::lang {

namespace {

// The walk's chain: each file is loaded into it, and Division is read from its header.
constexpr int kWalkChain = 1;

// Compares upper-cased names first and breaks ties with the raw text, so names that differ only in
// case still sort in a fixed order: "a.mid" and "A.mid" tie, and "A.mid" comes first.
bool LessNoCase(const std::string& a, const std::string& b) {
    const std::string upperA = ToUpper(a);
    const std::string upperB = ToUpper(b);
    return upperA != upperB ? upperA < upperB : a < b;
}

void SetFileVariables(RunContext& ctx) {
    const PathParts parts = SplitPath(ctx.run.CurrentFilePath);
    ctx.vars.String(kSlotFileName) = parts.fileName;
    ctx.vars.String(kSlotFolderName) = parts.folderName;
    ctx.vars.Number(kSlotDivision) = ctx.store.Header(kWalkChain).Division;
}

// Loads the walk's selected file into chain 1; true when FileName is then not empty.
bool LoadSelectedFile(RunContext& ctx) {
    // fileIndex is always in range here, because AdvanceFile only increments it while it is below
    // files.size().
    const std::string& path = ctx.run.Walk.files[static_cast<size_t>(ctx.run.Walk.fileIndex)];
    // A failed load leaves CurrentFilePath empty, so FileName comes out empty and AdvanceFile goes
    // on to the next file.
    ctx.run.CurrentFilePath =
        LoadMidiFileIntoChain(ctx, kWalkChain, path, LoadAsker::kWalk) ? path : "";
    SetFileVariables(ctx);
    return !Trim(ctx.vars.String(kSlotFileName)).empty();
}

}  // namespace

PathParts SplitPath(std::string_view path) {
    // Example: "/m/a.mid" gives "a.mid" and "/m/"; a path without "/" is all file name.
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {std::string(path), ""};
    return {std::string(path.substr(slash + 1)), std::string(path.substr(0, slash + 1))};
}

std::vector<std::string> ListFolderFiles(std::string folder) {
    std::vector<std::string> files;
    // Makes sure folder + name forms a path.
    if (!folder.ends_with('/')) folder += '/';
    std::error_code error;
    // The error_code overloads keep an unreadable folder from throwing; iteration just ends with
    // what was listed.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.') || !it->is_regular_file(error)) continue;
        files.push_back(folder + name);
    }
    std::sort(files.begin(), files.end(), LessNoCase);
    return files;
}

std::vector<std::string> ListWalkFiles(const std::string& entry) {
    std::error_code error;
    // Any entry that is not a regular file is treated as a folder, so a path that does not exist
    // yields an empty list.
    if (std::filesystem::is_regular_file(entry, error)) return {entry};
    return ListFolderFiles(entry);
}

bool AdvanceFile(RunContext& ctx) {
    ctx.store.SetCurrentChain(kWalkChain);
    FileWalk& walk = ctx.run.Walk;
    // Each pass tries the next file, or switches to the next folder with fileIndex -1 so the next
    // pass tries its first file, or ends the walk.
    for (;;) {
        if (walk.fileIndex + 1 < static_cast<int>(walk.files.size())) {
            ++walk.fileIndex;
            if (LoadSelectedFile(ctx)) return true;
        } else if (walk.folderIndex + 1 < static_cast<int>(walk.folders.size())) {
            ++walk.folderIndex;
            const std::string folder = Trim(walk.folders[static_cast<size_t>(walk.folderIndex)]);
            // Blank folder entries get an empty list, so the loop moves straight on.
            walk.files = folder.empty() ? std::vector<std::string>() : ListWalkFiles(folder);
            walk.fileIndex = -1;
        } else {
            walk.files.clear();
            walk.fileIndex = -1;
            return false;
        }
    }
}

bool StartFileWalk(RunContext& ctx) {
    FileWalk& walk = ctx.run.Walk;
    walk.folders = ctx.host.SelectedFolders();
    walk.folderIndex = -1;
    walk.files.clear();
    walk.fileIndex = -1;
    // With no folders this returns false at once, without making chain 1 current.
    return !walk.folders.empty() && AdvanceFile(ctx);
}

}  // namespace elq::lang
