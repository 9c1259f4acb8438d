#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Save" option page: the folders of page, sorted and image saves, the form of an automatic
// save and the naming and sorting switches.
class SaveOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogSaveProp";
    enum Control {
        kFoldersHeading = 1000,
        kDefaultDir,
        kDefaultDirSort,
        kImagePath,
        kAutoSave,
        kNamingHeading,
        kNameByTitle,
        kCateWithSite,
        kImgCateWithSite,
        kSavePageByDate,
        kShowSortSaveDlg,
    };

    explicit SaveOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
