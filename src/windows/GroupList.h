#pragma once
#include <string>
#include <vector>

namespace velvane {

// The group files of the groups folder: "<name>.cgp", listed in one order (by name, ignoring
// ASCII case) that numbers the groups in the menus and finds the file of a menu position again
// at command time.
class GroupList {
  public:
    // Menus and the lookup by position number at most this many groups; dialogs list them all.
    static constexpr int kMenuLimit = 255;

    explicit GroupList(std::string folder);
    const std::string& folder() const { return folder_; }

    bool folderExists() const;
    // Creates the folder (one level) when it is missing.
    void ensureFolder() const;

    // Every group name, in listing order.
    std::vector<std::string> names() const;
    // The names the menus number: the first kMenuLimit.
    std::vector<std::string> menuNames() const;
    // The file name (with ".cgp") of menu position k; empty when there is none.
    std::string fileOfPosition(int k) const;

    std::string pathOf(const std::string& name) const;
    // Whether the name can be a group's file name here: not empty and no path separator or
    // NUL, so a group never lands outside the folder.
    static bool storableName(const std::string& name);
    // The characters a new group name may not hold (the Save Windows As Group rule).
    static bool hasForbiddenCharacter(const std::string& name);

    // Renames and deletes group files; false, changing nothing, when the file system refuses.
    // A rename never replaces another group.
    bool rename(const std::string& from, const std::string& to) const;
    bool remove(const std::string& name) const;

  private:
    std::string folder_;
};

}  // namespace velvane
