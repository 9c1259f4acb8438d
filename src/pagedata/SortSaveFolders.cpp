/*
 * Keeps the sorted-save folders below one root folder: it lists them, makes the root, and creates
 * or renames subfolders. It also builds the translated texts of the "Auto Sort Save" dialog. The
 * file-system calls take error codes instead of throwing, so each failure comes back as false or
 * an empty optional. New names are trimmed and passed through the page-name cleaner before they
 * reach the disk.
 */
#include "pagedata/SortSaveFolders.h"

#include <filesystem>

#include "pagedata/PageFileNames.h"
#include "text/TextFunctions.h"

namespace velvane {

namespace fs = std::filesystem;

// Stops at the first error or once limit names are gathered. Plain files are skipped, and so is
// any folder named default in any letter case. The names keep the directory's own order.
std::vector<std::string> SortSaveFolders::list(std::size_t limit) const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        if (names.size() >= limit) break;
        std::error_code kind;
        if (!it->is_directory(kind)) continue;
        std::string name = it->path().filename().string();
        if (lowerAscii(name) == "default") continue;
        names.push_back(std::move(name));
    }
    return names;
}

// Success means the root is a folder afterwards, so a root that already exists counts as success.
bool SortSaveFolders::ensureRoot() const {
    std::error_code error;
    fs::create_directories(root_, error);
    return fs::is_directory(root_, error);
}

std::optional<std::string> SortSaveFolders::create(const std::string& name) const {
    const std::string cleaned = page_names::cleanFileName(trimmed(name));
    // "." and ".." would name the root itself or its parent.
    if (cleaned.empty() || cleaned == "." || cleaned == "..") return std::nullopt;
    // A name that matches an existing folder apart from letter case returns that folder's
    // spelling. For example, "News" when "news" exists gives back "news" instead of making a
    // second folder.
    for (const std::string& existing : list(SIZE_MAX))
        if (lowerAscii(existing) == lowerAscii(cleaned)) return existing;
    std::error_code error;
    fs::create_directories(root_ + cleaned, error);
    if (!fs::is_directory(root_ + cleaned, error)) return std::nullopt;
    return cleaned;
}

std::optional<std::string> SortSaveFolders::rename(const std::string& from,
                                                   const std::string& to) const {
    const std::string cleaned = page_names::cleanFileName(trimmed(to));
    if (from.empty() || cleaned.empty() || cleaned == "." || cleaned == "..") return std::nullopt;
    std::error_code error;
    // Never onto a folder that is there already: its pages would be mixed in or lost.
    if (fs::exists(root_ + cleaned, error) && lowerAscii(cleaned) != lowerAscii(from))
        return std::nullopt;
    // Because of the check above, a rename that changes only the letter case, such as "news" to
    // "News", is let through. from is used as given and is not cleaned.
    fs::rename(root_ + from, root_ + cleaned, error);
    if (error) return std::nullopt;
    return cleaned;
}

TranslatableDialog ISortSaveDialog::texts(const Language& language) {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{"DialogSortSave",
                              "Auto Sort Save",
                              {{kFileNameId, Kind::Static, "File Name:", {}, -1},
                               {kByTitleId, Kind::Check, "Name By Page Title", {}, -1},
                               {kSelectDirectoryId, Kind::Static, "Select Directory:", {}, -1},
                               {kNewId, Kind::Button, "&New...", {}, -1},
                               {kRenameId, Kind::Button, "&Rename...", {}, -1},
                               {kOpenId, Kind::Button, "O&pen", {}, -1},
                               {kSortByDateId, Kind::Button, "Sort By &Date", {}, -1},
                               {kShowDialogId, Kind::Check, "Show Auto Sort Save Dialog", {}, -1},
                               {kAutoSaveId, Kind::Button, "&Auto Save", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    // The captions are built in English and translated in place, so the returned dialog carries
    // the language's texts.
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
