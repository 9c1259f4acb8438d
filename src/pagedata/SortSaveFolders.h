#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"

namespace velvane {

// The folders of sorted saves: the folders directly inside the Auto Sort Save Path, and the
// changes the "Auto Sort Save" dialog makes to them.
class SortSaveFolders {
  public:
    // root ends with "/".
    explicit SortSaveFolders(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }

    // The folder names in the order the file system lists them, without "default" (any case),
    // at most limit.
    std::vector<std::string> list(std::size_t limit) const;
    // Creates the root when it is missing; false when it cannot be made.
    bool ensureRoot() const;
    // "New...": the cleaned name, created (or an existing one of that name in any case); nothing
    // for an empty name or a folder that cannot be made.
    std::optional<std::string> create(const std::string& name) const;
    // "Rename...": the cleaned new name once the folder has it; nothing when it failed.
    std::optional<std::string> rename(const std::string& from, const std::string& to) const;

  private:
    std::string root_;
};

// What the "Auto Sort Save" dialog starts with.
struct SortSaveQuestion {
    std::string nameByTitle;    // the page file name without extension, from the title
    std::string nameByAddress;  // from the address
    bool byTitle = true;
    std::string selected;  // the folder last chosen
};

// How the dialog ended.
struct SortSaveAnswer {
    enum class Choice { Folder, AutoSave };
    Choice choice = Choice::Folder;
    std::string folder;
    std::string fileName;
};

// The dialog itself; the toolkit builds it over the folders.
class ISortSaveDialog {
  public:
    // Control ids of the dialog's texts in its language section.
    enum TextId : int {
        kFileNameId = 1001,
        kByTitleId,
        kSelectDirectoryId,
        kNewId,
        kRenameId,
        kOpenId,
        kSortByDateId,
        kShowDialogId,
        kAutoSaveId,
    };
    // The dialog's texts, translated.
    static TranslatableDialog texts(const Language& language);

    virtual ~ISortSaveDialog() = default;
    // Nothing when cancelled. showDialogSwitch is the "Show Auto Sort Save Dialog" box, which
    // takes effect at once, also when the dialog is cancelled.
    virtual std::optional<SortSaveAnswer> ask(const SortSaveQuestion& question,
                                              SortSaveFolders& folders, bool& showDialogSwitch) = 0;
};

}  // namespace velvane
