#pragma once
#include <string>

#include "app/language/DialogTranslator.h"

namespace velvane {

class Language;

// The "URL in Group" dialog without a toolkit: a member's name, address, whether it opens with
// the group, and its own download control as six boxes that count only while "Use Special
// Download Control" is checked.
class UrlInGroupModel {
  public:
    static constexpr const char* kSection = "DialogGroupUrl";
    static constexpr int kNameLabelId = 1000;
    static constexpr int kUrlLabelId = 1001;
    static constexpr int kOpensId = 1002;
    static constexpr int kSpecialId = 1003;
    static constexpr int kImagesId = 1004;
    static constexpr int kSoundsId = 1005;
    static constexpr int kVideosId = 1006;
    static constexpr int kActiveXId = 1007;
    static constexpr int kJavaId = 1008;
    static constexpr int kScriptId = 1009;

    // flags -1 shows the boxes as defaultFlags say (the DefaultProperty setting).
    UrlInGroupModel(std::string name, std::string url, bool opens, int flags, bool nameRequired,
                    int defaultFlags);

    std::string name;
    std::string url;
    bool opens = true;
    bool special = false;
    bool showImages = false;
    bool playSounds = false;
    bool playVideos = false;
    bool enableActiveX = false;
    bool enableJava = false;
    bool enableScript = false;

    bool nameRequired() const { return nameRequired_; }
    // OK is offered while the url (and, when required, the name) holds more than white space.
    bool okEnabled() const;
    // The flags OK hands back: -1 without special download control.
    int flags() const;

    TranslatableDialog dialog(const Language& language) const;

  private:
    bool nameRequired_ = false;
};

}  // namespace velvane
