#include "engine/DownOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = DownOptionsPage;

OptionField flag(int id, const char* caption, int bit, bool checkedWhenClear) {
    return {.id = id,
            .kind = Kind::Check,
            .key = "DefaultProperty",
            .caption = caption,
            .bit = bit,
            .checkedWhenClear = checkedWhenClear};
}

std::vector<OptionField> downFields() {
    return {
        {P::kHeading, Kind::Heading, "", "", "New Pages"},
        flag(P::kShowImages, "Show &Images", 0x10, false),
        flag(P::kPlaySounds, "Play &Sounds", 0x40, false),
        flag(P::kPlayVideos, "Play &Videos", 0x20, false),
        flag(P::kEnableScript, "Enable Sc&ript", 0x80, true),
        flag(P::kEnableJava, "Enable &Java", 0x100, true),
        flag(P::kEnableActiveX, "Enable &ActiveX", 0x200, true),
        {P::kDownAll,
         Kind::Choice,
         "Settings",
         "DownAll",
         "&Full Download Control For:",
         {{0, "No Local Pages"}, {1, "Local Files"}, {2, "Local Files and Local Network"}}},
        {P::kSilent, Kind::Check, "Settings", "Silent", "Disable Script &Error Tip"},
        {P::kDisDownActivex, Kind::Check, "Settings", "DisDownActivex",
         "Disable &Download ActiveX"},
        {P::kDownloadsHeading, Kind::Heading, "", "", "Saving Downloads"},
        {.id = P::kDownloadFolder,
         .kind = Kind::Text,
         .key = "DownloadFolder",
         .caption = "Download &Folder (empty: the desktop's download folder):",
         .maxLength = 1024},
        {P::kAskDownloadFolder, Kind::Check, "Settings", "AskDownloadFolder",
         "Ask &Where to Save Each Download"},
        {P::kManagerHeading, Kind::Heading, "", "", "Download Manager"},
        {P::kEditManagers, Kind::Button, "", "", "&Edit..."},
        {P::kManagerNote, Kind::Heading, "", "", "Note: Press Ctrl Key to Ignore Download Manager"},
    };
}

}  // namespace

DownOptionsPage::DownOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Download", downFields(), settings) {}

bool DownOptionsPage::enabled(int id) const {
    if (id == kEditManagers) return bool(editManagers);
    return FieldOptionsPage::enabled(id);
}

bool DownOptionsPage::press(int id) {
    if (id != kEditManagers || !editManagers) return FieldOptionsPage::press(id);
    editManagers();
    return false;
}

}  // namespace velvane
