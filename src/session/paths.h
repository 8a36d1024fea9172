// Small questions about the paths the user chose.
#pragma once

#include <string>

namespace elq {

bool PathExists(const std::string& path);
// path made absolute against the current directory, with "." and ".." taken out; path itself
// when that fails.
std::string AbsolutePath(const std::string& path);

}  // namespace elq
