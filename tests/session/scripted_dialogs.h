// File dialogs that record what was asked and answer from a script; an empty script cancels.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "session/file_dialogs.h"

namespace elq::test {

class ScriptedDialogs : public FileDialogs {
  public:
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override {
        return Next(request);
    }
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override {
        return Next(request);
    }

    std::deque<std::optional<std::string>> paths;
    std::vector<FileDialogRequest> requests;

  private:
    std::optional<std::string> Next(const FileDialogRequest& request) {
        requests.push_back(request);
        if (paths.empty()) return std::nullopt;
        auto path = paths.front();
        paths.pop_front();
        return path;
    }
};

}  // namespace elq::test
