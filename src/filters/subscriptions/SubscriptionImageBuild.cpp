/*
 * Compiles filter list copies into one image file and checks list texts before they become copies.
 * run reads each path whole, strips a UTF-8 byte order mark and parses line by line. It feeds the
 * kept rules to one compiler shared by all the lists, counts per list what was kept or skipped,
 * then writes the compiled words at once. listTextProblem and listTitle split lines the same way.
 */
#include "filters/subscriptions/SubscriptionImageBuild.h"

#include <fstream>
#include <sstream>

#include "app/settings/AtomicFile.h"
#include "filters/match/FilterCompiler.h"
#include "filters/match/FilterLineParser.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Splits on '\n' only, so a '\r' stays on the line. A final line without newline is still passed,
// a trailing newline adds no empty line, and "a\n\nb" gives "a", "", "b".
template <typename Line>
void forEachLine(std::string_view text, Line&& line) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        line(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

// A missing file gives empty text, so that list counts nothing.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view withoutByteOrderMark(std::string_view text) {
    // The three-byte UTF-8 byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace

ImageBuildResult SubscriptionImageBuild::run(const std::vector<std::string>& listPaths,
                                             std::string_view publicSuffixList,
                                             const std::string& imagePath) {
    ImageBuildResult result;
    FilterCompiler compiler(publicSuffixList);
    for (const std::string& path : listPaths) {
        ListCounts counts;
        const std::string text = readWhole(path);
        forEachLine(withoutByteOrderMark(text), [&](std::string_view line) {
            ParsedFilterLine parsed = parseFilterLine(line);
            // Stays false for unsupported lines and for rules the compiler refused.
            bool kept = false;
            switch (parsed.kind) {
                case ParsedFilterLine::Kind::Ignored:
                    return;
                case ParsedFilterLine::Kind::Network:
                    kept = compiler.add(std::move(parsed.network));
                    counts.network += kept;
                    break;
                case ParsedFilterLine::Kind::Cosmetic:
                    kept = compiler.add(std::move(parsed.cosmetic));
                    counts.cosmetic += kept;
                    break;
                case ParsedFilterLine::Kind::Unsupported:
                    break;
            }
            if (kept) return;
            ++counts.skipped;
            // Only the first kSkippedSamples (50) are kept; counting goes on. A rule with no
            // reason is labelled "too long", and the line is cut to 200 characters.
            if (counts.skippedSamples.size() < kSkippedSamples)
                counts.skippedSamples.push_back(
                    (parsed.reason.empty() ? std::string("too long") : parsed.reason) + ": " +
                    std::string(trimmedView(line).substr(0, 200)));
        });
        result.counts.push_back(std::move(counts));
    }
    // Each word is written as its 8 bytes in the host's byte order.
    const std::vector<std::uint64_t> words = compiler.compile();
    result.written = AtomicFile::write(
        imagePath, std::string_view(reinterpret_cast<const char*>(words.data()), words.size() * 8));
    return result;
}

ListTextProblem listTextProblem(std::string_view text) {
    text = trimmedView(withoutByteOrderMark(text));
    if (text.empty()) return ListTextProblem::Empty;
    // After trimming, a leading '<' marks markup rather than a list.
    if (text.front() == '<') return ListTextProblem::WebPage;
    if (text.find('\0') != std::string_view::npos) return ListTextProblem::NotText;
    bool anyRule = false;
    forEachLine(text, [&](std::string_view line) {
        // Once a rule is found, the remaining lines are no longer parsed.
        if (!anyRule && parseFilterLine(line).kind != ParsedFilterLine::Kind::Ignored)
            anyRule = true;
    });
    return anyRule ? ListTextProblem::None : ListTextProblem::NoRules;
}

std::string listTitle(std::string_view text) {
    std::string title;
    forEachLine(withoutByteOrderMark(text), [&](std::string_view line) {
        line = trimmedView(line);
        // Only the first "! Title:" line counts; 8 is that prefix's length.
        if (title.empty() && line.starts_with("! Title:"))
            title = std::string(trimmedView(line.substr(8)));
    });
    return title;
}

}  // namespace velvane
