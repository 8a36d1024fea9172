// The File menu's "Open folder list..." and "Save folder list as...": the selected folders of
// the folder box to and from .mfl files. Neither changes ProgramFolder.
#pragma once

#include <QString>
#include <string>

#include "base/prompts.h"

class QWidget;

namespace elq::ui {

class FolderBox;

// Asks for a folder list file in programFolder and replaces the box's entries with its lines.
// Cancel does nothing.
void OpenFolderList(QWidget* parent, Prompts& prompts, const std::string& programFolder,
                    FolderBox& box);
// Asks for a file name in programFolder and writes the box's entries there.
void SaveFolderListAs(QWidget* parent, Prompts& prompts, const std::string& programFolder,
                      const FolderBox& box);

// The steps after the dialogs. A missing file shows "NAME not found" and keeps the entries;
// an error shows its text. True when the entries were read or written.
bool OpenFolderListFile(Prompts& prompts, const QString& fileName, FolderBox& box);
bool SaveFolderListFile(Prompts& prompts, const QString& fileName, const FolderBox& box);

// The name a folder list is saved under: trimmed, with ".mfl" added when its file name holds
// no ".".
QString FolderListSaveName(const QString& chosen);

}  // namespace elq::ui
