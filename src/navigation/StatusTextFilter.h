#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velvane {

// Status texts of a page on their way to the status bar. With DisScrollText, texts that page
// scripts set (scrolling news and the like) are dropped and only the engine's own messages are
// kept; an empty text clears the bar once.
class StatusTextFilter {
  public:
    // The engine's own messages: shortcut and address texts, "Done", progress words.
    static bool looksLikeEngineMessage(std::string_view text);

    // The text to show, or nothing when the bar stays as it is.
    std::optional<std::string> pass(const std::string& text, bool disScrollText);

  private:
    std::string previous_;
};

}  // namespace velvane
