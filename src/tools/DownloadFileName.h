#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace velvane {

// A file name for a download that is safe to create in the download folder: the last part of what
// the response suggested (or of the address), without folders, control characters, a leading dot
// or a ".." that could leave the folder. Never empty.
std::string safeDownloadName(std::string_view suggested, std::string_view url);

// The first of folder + name, "name (1).ext", "name (2).ext", ... that is not taken; a name is also
// taken while its ".part" file exists. A name ending in its own number counts on from it. folder
// ends with "/".
std::string uniqueDownloadPath(const std::string& folder, const std::string& name,
                               const std::function<bool(const std::string& path)>& taken);

}  // namespace velvane
