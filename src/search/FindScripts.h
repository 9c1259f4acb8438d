#pragma once
#include <optional>
#include <string>

namespace velvane {

// How a keyword matches the page's text.
struct MatchOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// The scripts of find and highlight. They run in the program's own script world and read the
// text of the page's body as one run (a match may span elements), so the page's own scripts can
// neither see nor change what they do.
class FindScripts {
  public:
    // Marks the last match when the find goes backwards from no current match.
    static constexpr int kLastMatch = -2;

    // Selects match target (counted from 0) and scrolls it into view. A target past the last
    // match wraps to the first when going forwards, one before the first to the last when going
    // backwards. Answers {"total": n, "index": i} (i is -1 when nothing matched).
    static std::string find(const std::string& keyword, const MatchOptions& options, int target,
                            bool backwards);
    // Colours every match (background yellow, text red) and scrolls to the first, or with
    // remove takes the colours of this keyword away again. Answers {"count": n}.
    static std::string highlight(const std::string& keyword, const MatchOptions& options,
                                 bool remove);
    // The page's selected text, trimmed (a JSON string).
    static std::string selectedText();

    struct FindResult {
        int total = 0;
        int index = -1;
    };
    static std::optional<FindResult> parseFind(const std::string& json);
    static std::optional<int> parseCount(const std::string& json);
};

}  // namespace velvane
