/*
 * Answers path questions with std::filesystem's error-code overloads, so no call throws. A failing
 * existence check counts as absent.
 */
#include "session/paths.h"

#include <filesystem>
#include <system_error>

namespace elq {

bool PathExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace elq
