/*
 * Builds the fields of the Save option page and hands them, with the section name and the
 * settings, to the field-driven option page base.
 */
#include "pagedata/SaveOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = SaveOptionsPage;

// Folder fields name only a key, so the member that the choice and the switches fill with
// "Settings" stays at its default here. Each path is limited to 1023 characters.
OptionField folder(int id, const char* key, const char* caption) {
    return {.id = id, .kind = Kind::Text, .key = key, .caption = caption, .maxLength = 1023};
}

// The fields follow the order of the SaveOptionsPage::Control ids. The AutoSave choice values 0 to
// 5 are the AutoSaveForm values, so a stored 1 selects the single MHTML file. Headings carry no
// key and store nothing.
std::vector<OptionField> saveFields() {
    return {
        {P::kFoldersHeading, Kind::Heading, "", "", "Save Folders"},
        folder(P::kDefaultDir, "DefaultDir", "Auto Save Path:"),
        folder(P::kDefaultDirSort, "DefaultDirSort", "Auto Sort Save Path:"),
        folder(P::kImagePath, "ImagePath", "Image Save Path:"),
        {P::kAutoSave,
         Kind::Choice,
         "Settings",
         "AutoSave",
         "Auto Save Type:",
         {{0, "Whole Web Page(.htm, .html)"},
          {1, "Whole Web Page(.mht)"},
          {2, "Original Page HTML"},
          {3, "Save Whole Content"},
          {4, "Web Page HTML"},
          {5, "Text File(.txt)"}}},
        {P::kNamingHeading, Kind::Heading, "", "", "Naming and Sorting"},
        {P::kNameByTitle, Kind::Check, "Settings", "NameByTitle", "Name Page By Title"},
        {P::kCateWithSite, Kind::Check, "Settings", "CateWithSite", "Save Page by Site"},
        {P::kImgCateWithSite, Kind::Check, "Settings", "ImgCateWithSite", "Save Image by Site"},
        {P::kSavePageByDate, Kind::Check, "Settings", "SavePageByDate", "Save Page by Date"},
        {P::kShowSortSaveDlg, Kind::Check, "Settings", "ShowSortSaveDlg",
         "Show Auto Sort Save Dialog"},
    };
}

}  // namespace

SaveOptionsPage::SaveOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Save", saveFields(), settings) {}

}  // namespace velvane
