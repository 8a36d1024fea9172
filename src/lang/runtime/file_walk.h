// The file walk of FOREACHFILE and NEXTFILE: every ordinary file of the selected folders in
// turn, each folder's files sorted without regard to case, loaded into chain 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace elq::lang {

struct RunContext;

// FileName and FolderName of a path: the text after the last "/" and the text up to and
// including it. An empty path gives two empty texts.
struct PathParts {
    std::string fileName;
    std::string folderName;
};
PathParts SplitPath(std::string_view path);

// Full paths of the ordinary files of a folder (no subfolders, no hidden files), sorted
// without regard to case. Empty when the folder cannot be read.
std::vector<std::string> ListFolderFiles(std::string folder);

// The files a walk visits for one entry of its list: the entry itself when it is a file (so a
// command line may name files as well as folders), else the files of the folder.
std::vector<std::string> ListWalkFiles(const std::string& entry);

// Where a walk stands: the folders it walks, the selected folder, the files of that folder and
// the selected file (-1: none selected).
struct FileWalk {
    std::vector<std::string> folders;
    int folderIndex = -1;
    std::vector<std::string> files;
    int fileIndex = -1;
};

// Moves the walk to the next file that loads; sets FileName, FolderName, Division and
// CurrentFilePath. Returns false, with an empty file list, when no file is left.
bool AdvanceFile(RunContext& ctx);

// Restarts the walk over the host's selected folders and loads the first file. False when no
// file loaded (also when no folder is selected).
bool StartFileWalk(RunContext& ctx);

}  // namespace elq::lang
