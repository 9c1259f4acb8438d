/*
 * Builds the field list of the "Download" option page and wires its download-manager choice and
 * Edit button. downFields gives the fixed controls in display order, and withManagers fills the
 * manager choice from a Managers value. The constructor hands that list to FieldOptionsPage, then
 * sets the chosen manager and the monitored types. enabled and press handle only the Edit button
 * and pass every other id to the base page.
 */
#include "engine/DownOptionsPage.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = DownOptionsPage;

// Each download-control box stands for one bit of the DefaultProperty value. checkedWhenClear is
// true only for the three Enable boxes, matching the commands HostInterface registers, where those
// three are checked while their bit is clear.
OptionField flag(int id, const char* caption, int bit, bool checkedWhenClear) {
    return {.id = id,
            .kind = Kind::Check,
            .key = "DefaultProperty",
            .caption = caption,
            .bit = bit,
            .checkedWhenClear = checkedWhenClear};
}

// Headings carry empty section and key strings. The manager choice, the Edit button and the
// monitored types carry no settings key here: the choice list starts empty and is filled by
// withManagers, and the constructor sets the chosen manager and the types text.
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
        {P::kManagerChoice, Kind::Choice, "", "", "Select Download Manager:"},
        {P::kEditManagers, Kind::Button, "", "", "&Edit..."},
        {.id = P::kMonitorTypes,
         .kind = Kind::Text,
         .section = "",
         .caption = "Monitor File Type:",
         .maxLength = 1023},
        {P::kManagerNote, Kind::Heading, "", "", "Note: Press Ctrl Key to Ignore Download Manager"},
    };
}

std::vector<OptionField> withManagers(std::vector<OptionField> fields,
                                      const P::Managers& managers) {
    // Only the kManagerChoice entry changes. The list is passed by value, so the caller's copy
    // stays as it was.
    for (OptionField& field : fields) {
        if (field.id != P::kManagerChoice) continue;
        // "None" is value 0 and each name takes its position plus one. With names {"A", "B"} the
        // choices are 0 None, 1 A, 2 B, which lines up with Managers.chosen, where 0 means none.
        field.choices.push_back({0, str(ids::None)});
        for (std::size_t i = 0; i < managers.names.size(); ++i)
            field.choices.push_back({static_cast<int>(i) + 1, managers.names[i]});
    }
    return fields;
}

}  // namespace

DownOptionsPage::DownOptionsPage(const AppSettings& settings)
    : DownOptionsPage(settings, Managers()) {}

DownOptionsPage::DownOptionsPage(const AppSettings& settings, const Managers& managers)
    : FieldOptionsPage(kSection, "Download", withManagers(downFields(), managers), settings) {
    // A chosen manager the list no longer has shows as none.
    if (!setChoiceValue(kManagerChoice, managers.chosen)) setChoiceValue(kManagerChoice, 0);
    // The monitored types go straight into the text field without checks.
    setText(kMonitorTypes, managers.monitoredTypes);
}

bool DownOptionsPage::enabled(int id) const {
    // Edit is greyed exactly while editManagers holds no function, so a page made without a
    // handler cannot press it.
    if (id == kEditManagers) return bool(editManagers);
    return FieldOptionsPage::enabled(id);
}

bool DownOptionsPage::press(int id) {
    // Any other id, or Edit with no handler, goes to the base page. Edit with a handler runs it
    // and returns false, and the base page never sees that press.
    if (id != kEditManagers || !editManagers) return FieldOptionsPage::press(id);
    editManagers();
    return false;
}

}  // namespace velvane
