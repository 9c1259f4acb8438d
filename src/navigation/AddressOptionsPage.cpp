/*
 * Builds the field list of the "Address" options page and passes it, with the page's section name
 * and title, to the FieldOptionsPage base along with the settings. Each field ties a control id
 * from AddressOptionsPage's enum to a settings section, a key and a caption.
 */
#include "navigation/AddressOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = AddressOptionsPage;

// Designated initializers reach maxLength while leaving the other members at their defaults; a
// text field allows 255 characters unless told otherwise.
OptionField text(int id, const char* section, const char* key, const char* caption,
                 std::size_t maxLength = 255) {
    return {.id = id,
            .kind = Kind::Text,
            .section = section,
            .key = key,
            .caption = caption,
            .maxLength = maxLength};
}

std::vector<OptionField> addressFields() {
    // The braced entries fill the leading members in order: id, kind, section, key, caption, and
    // for the choice its value-caption pairs 0 to 2. The heading has an empty section and key.
    // Completion texts live under "Domains" as CE1/CE2, SE1/SE2 and CSE1/CSE2; both program paths
    // allow 1023 characters.
    return {
        {P::kAddressInNewWindow, Kind::Check, "Settings", "AddressInNewWindow",
         "Open &Address in New Window"},
        {P::kActiveNewAddress, Kind::Check, "Settings", "ActiveNewAddress",
         "A&ctivate Window Opened From the Address Bar"},
        {P::kHomeInNewWindow, Kind::Check, "Settings", "HomeInNewWindow",
         "Open &Home Page in New Window"},
        {P::kActiveFileNew, Kind::Check, "Settings", "ActiveFileNew",
         "Activate Windows Opened by File > &New"},
        {P::kOpenFolderOut, Kind::Check, "Settings", "OpenFolderOut",
         "Open Local &Folders in the File Manager"},
        {P::kCompletionHeading, Kind::Heading, "", "", "Address Completion (Prefix, Suffix)"},
        text(P::kCtrlEnterPrefix, "Domains", "CE1", "Ctrl+Enter Prefix:"),
        text(P::kCtrlEnterSuffix, "Domains", "CE2", "Ctrl+Enter Suffix:"),
        text(P::kShiftEnterPrefix, "Domains", "SE1", "Shift+Enter Prefix:"),
        text(P::kShiftEnterSuffix, "Domains", "SE2", "Shift+Enter Suffix:"),
        text(P::kCtrlShiftEnterPrefix, "Domains", "CSE1", "Ctrl+Shift+Enter Prefix:"),
        text(P::kCtrlShiftEnterSuffix, "Domains", "CSE2", "Ctrl+Shift+Enter Suffix:"),
        {P::kFtpOpenType,
         Kind::Choice,
         "FtpOpen",
         "FtpOpenType",
         "F&TP Addresses:",
         {{0, "Open in a Page"}, {1, "Open in the Other Browser"}, {2, "Open in an FTP Program"}}},
        text(P::kFtpExePath, "FtpOpen", "FtpExePath", "FTP &Program:", 1023),
        text(P::kSystemCodePage, "Settings", "SystemCodePage", "&Keyword Character Set:", 63),
        text(P::kOtherBrowser, "Settings", "OtherBrowser", "Other &Browser Program:", 1023),
    };
}

}  // namespace

AddressOptionsPage::AddressOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Address", addressFields(), settings) {}

}  // namespace velvane
