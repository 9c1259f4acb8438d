#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// The rules one list gave to an image.
struct ListCounts {
    std::uint32_t network = 0;
    std::uint32_t cosmetic = 0;
    std::uint32_t skipped = 0;
    // The first skipped lines with the reason ("option csp: ||a.com^$csp=..."), for the page
    // that lists them.
    std::vector<std::string> skippedSamples;
};

struct ImageBuildResult {
    std::vector<ListCounts> counts;  // one per list asked for, in order
    bool written = false;            // the image file was replaced
};

// Compiles list texts into one filter image and writes it over imagePath as a whole. Reads
// files and takes a good part of a second for the big lists: run it on a worker thread.
class SubscriptionImageBuild {
  public:
    static constexpr std::size_t kSkippedSamples = 50;

    // listPaths: the copies of the enabled lists; a missing one counts nothing.
    static ImageBuildResult run(const std::vector<std::string>& listPaths,
                                std::string_view publicSuffixList, const std::string& imagePath);
};

// What a downloaded or chosen file must look like to replace a list's copy: text with at least
// one rule, not a web page (a login page of a network, an error page).
enum class ListTextProblem { None, Empty, WebPage, NotText, NoRules };
ListTextProblem listTextProblem(std::string_view text);

// The "! Title: ..." of a list's header, or empty.
std::string listTitle(std::string_view text);

}  // namespace velvane
