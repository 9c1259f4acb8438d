#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velvane {

// The pages a folder holds, for opening them all at once (the start folder, "Open All Links"):
// the address of each shortcut (".url") and each other file the file filter lets through, in
// name order. Folders and hidden files are left out.
class FolderLinks {
  public:
    // Gives the address to open for a file, or nothing to leave it out. Empty: every file.
    using FileFilter = std::function<std::optional<std::string>(const std::string& path)>;

    static std::vector<std::string> list(const std::string& folder, const FileFilter& filter = {});
};

}  // namespace velvane
