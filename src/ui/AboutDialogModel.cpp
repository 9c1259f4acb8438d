/*
 * Builds the About dialog's texts. The English defaults are translated first, and only then are
 * the program and engine versions filled in, so each translation decides where "%s" goes. Finally
 * the licence file is read from the resource folder; when nothing comes back, the translated
 * notice with the file's path stands in.
 */
#include "ui/AboutDialogModel.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/language/Language.h"

namespace velvane {
namespace {

// Puts value where the text says "%s" (once); a translation without it keeps the value after it.
std::string fill(const std::string& text, const std::string& value) {
    const std::size_t at = text.find("%s");
    // "Version" without "%s" and the value "0.1.0" give "Version 0.1.0".
    if (at == std::string::npos) return text + " " + value;
    // Only the first "%s" is replaced; any later one stays as literal text.
    return text.substr(0, at) + value + text.substr(at + 2);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty text; so does an empty file, and both are shown
    // as missing.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

AboutDialogModel::AboutDialogModel(const Language& language, Facts facts) {
    using Kind = DialogControl::Kind;
    dialog_ = {kSection,
               "About VelvaneBrowser",
               {{kNameId, Kind::Static, "VelvaneBrowser", {}, -1},
                {kVersionId, Kind::Static, "Version %s", {}, -1},
                {kEngineId, Kind::Static, "Runs on WebKitGTK %s", {}, -1},
                {kLicenceId, Kind::Static, "Licence:", {}, -1},
                {kNoLicenceId, Kind::Static, "The licence file %s cannot be read.", {}, -1},
                {1, Kind::Button, "&OK", {}, -1}}};
    // Translation must come before filling, or the placeholders would already be gone.
    DialogTranslator(language).translate(dialog_);
    for (DialogControl& control : dialog_.controls) {
        if (control.id == kVersionId) control.text = fill(control.text, facts.version);
        if (control.id == kEngineId) control.text = fill(control.text, facts.engineVersion);
    }
    const std::string file = facts.resourceFolder + kLicenceFile;
    licence_ = readFile(file);
    // text() reads the already translated notice from dialog_, so the licence must be set after
    // translation.
    if (licence_.empty()) licence_ = fill(text(kNoLicenceId), file);
}

std::string AboutDialogModel::text(int id) const {
    for (const DialogControl& control : dialog_.controls)
        if (control.id == id) return control.text;
    // An id with no control gives an empty text.
    return {};
}

}  // namespace velvane
