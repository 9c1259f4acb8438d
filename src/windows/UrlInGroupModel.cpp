/*
 * Holds the URL-in-group dialog's values as plain fields. The constructor unpacks a
 * download-control flags word into six boxes, and flags() packs them back. okEnabled checks the
 * texts, and dialog builds the translated control list.
 */
#include "windows/UrlInGroupModel.h"

#include "platform/PageEngine.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

namespace DL = DownloadControl;

// Text of only white space counts as empty.
bool hasText(const std::string& text) {
    return !trimmedView(text).empty();
}

}  // namespace

UrlInGroupModel::UrlInGroupModel(std::string nameText, std::string urlText, bool opensWithGroup,
                                 int flagsValue, bool nameIsRequired, int defaultFlags)
    : name(std::move(nameText)),
      url(std::move(urlText)),
      opens(opensWithGroup),
      special(flagsValue != -1),
      nameRequired_(nameIsRequired) {
    // A flags value of -1 means no special control; the boxes then come from defaultFlags, and a
    // negative defaultFlags is read as 0.
    const auto shown = static_cast<std::uint32_t>(
        flagsValue != -1 ? flagsValue : (defaultFlags < 0 ? 0 : defaultFlags));
    showImages = (shown & DL::Images) != 0;
    playSounds = (shown & DL::BgSounds) != 0;
    playVideos = (shown & DL::Videos) != 0;
    // The three enable boxes are inverted: a set No bit clears the box. With flags 0, all three
    // enable boxes are on and the three show and play boxes are off.
    enableActiveX = (shown & DL::NoRunActiveX) == 0;
    enableJava = (shown & DL::NoJava) == 0;
    enableScript = (shown & DL::NoScripts) == 0;
}

bool UrlInGroupModel::okEnabled() const {
    return hasText(url) && (!nameRequired_ || hasText(name));
}

int UrlInGroupModel::flags() const {
    // Without special control the answer is -1, whatever the six boxes hold. Only these six bits
    // are rebuilt, so any other bit of the value passed in is not handed back.
    if (!special) return -1;
    std::uint32_t result = 0;
    if (showImages) result |= DL::Images;
    if (playSounds) result |= DL::BgSounds;
    if (playVideos) result |= DL::Videos;
    if (!enableScript) result |= DL::NoScripts;
    if (!enableActiveX) result |= DL::NoRunActiveX;
    if (!enableJava) result |= DL::NoJava;
    return static_cast<int>(result);
}

TranslatableDialog UrlInGroupModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{kSection,
                              "URL in Group",
                              {{kNameLabelId, Kind::Static, "Name:", {}, -1},
                               {kUrlLabelId, Kind::Static, "URL:", {}, -1},
                               {kOpensId, Kind::Check, "Open the url when open group", {}, -1},
                               {kSpecialId, Kind::Check, "Use Special Download Control", {}, -1},
                               {kImagesId, Kind::Check, "Show Images", {}, -1},
                               {kSoundsId, Kind::Check, "Play Sounds", {}, -1},
                               {kVideosId, Kind::Check, "Play Videos", {}, -1},
                               {kActiveXId, Kind::Check, "Enable ActiveX", {}, -1},
                               {kJavaId, Kind::Check, "Enable Java", {}, -1},
                               {kScriptId, Kind::Check, "Enable Script", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
