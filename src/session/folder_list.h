// The selected folders that FOREACHFILE walks, in order, as path bytes without a trailing "/"
// (the root is "/"). The folder box shows them; the session reads and writes them as .mfl files.
#pragma once

#include <string>
#include <vector>

namespace elq {

class FolderList {
  public:
    const std::vector<std::string>& Entries() const { return entries_; }
    void Replace(const std::vector<std::string>& folders) { entries_ = folders; }
    // The same folder may be selected twice: the walk then visits it twice.
    void Add(const std::string& folder) { entries_.push_back(folder); }
    // Entries beyond the end are ignored.
    void Remove(size_t index) {
        if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<long>(index));
    }

  private:
    std::vector<std::string> entries_;
};

}  // namespace elq
