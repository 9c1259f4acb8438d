#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velvane {

// The flying-ad filter's script, read from Resource/KillFlying.htm: an opening tag that names
// the language, the code, and a closing script tag.
class FlyingScript {
  public:
    // A file of this many bytes or fewer holds no script.
    static constexpr std::size_t kMinimumLength = 39;

    enum class Load {
        Loaded,
        Missing,       // no file, or one too short to hold a script
        ContentError,  // the text breaks the rule
    };

    struct Parsed {
        std::string language;  // "javascript", "jscript" or "vbscript"
        std::string code;
    };

    // The first "<" and the first ">" (in that order) enclose the tag; the tag in lower case
    // names the language: "javascript" when it holds it, else "jscript" when it holds that,
    // else "vbscript". The code runs from after the ">" to the first "</script>" in any letter
    // case. Nothing when a piece is missing.
    static std::optional<Parsed> parse(std::string_view text);

    // Reads and parses the file. Anything but Loaded leaves no script.
    Load load(const std::string& path);
    void clear();

    bool loaded() const { return !code_.empty(); }
    const std::string& language() const { return language_; }
    const std::string& code() const { return code_; }

  private:
    std::string language_;
    std::string code_;
};

}  // namespace velvane
