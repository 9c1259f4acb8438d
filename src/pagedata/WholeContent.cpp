/*
 * Finds the resource references in a page's tags and rewrites them for a saved copy. withLfLines
 * first turns CR LF and lone CR into LF. walkTags then splits the text into tags and hands each
 * one to a callback, copying the text between tags and any comments unchanged. resourceAttribute
 * picks the attribute for each tag name, and findValue locates its value in a lower-cased copy of
 * the tag; those offsets then cut the original tag, so the value keeps its case. scanReferences
 * collects the values, resourceAddresses resolves them and drops repeats, and rewrite replaces
 * each value whose resolved address is a key of files.
 */
#include "pagedata/WholeContent.h"

#include <functional>
#include <set>

#include "pagedata/PageFileNames.h"
#include "text/TextFunctions.h"

namespace velvane::whole_content {
namespace {

// substr clamps at the text's end, so a text shorter than prefix compares unequal and never
// matches.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The attribute of a tag that names a resource, or empty.
std::string_view resourceAttribute(std::string_view tag) {
    // Names come from tagName already lower-cased, so exact comparison suffices; a closing tag
    // such as "/td" matches nothing here.
    if (tag == "img" || tag == "input" || tag == "script" || tag == "image") return "src";
    if (tag == "body" || tag == "table" || tag == "tr" || tag == "td") return "background";
    if (tag == "link") return "href";
    return {};
}

// The offsets are found in the lower-cased tag and are then used on the original tag text as well.
struct ValueSpan {
    std::size_t start = 0;         // first character of the value inside the tag
    std::size_t end = 0;           // one past its last
    std::size_t replaceStart = 0;  // with its quote marks
    std::size_t replaceEnd = 0;
};

// Finds name, optional blanks and "=" in the lower-cased tag and the value after it.
bool findValue(std::string_view lowerTag, std::string_view name, ValueSpan& span) {
    std::size_t from = 0;
    while (true) {
        // The name may match inside a longer word. In "<img data-src x src=a>", the first "src" is
        // followed by " x" rather than "=", so the search resumes one character later and finds
        // the real attribute.
        const auto at = lowerTag.find(name, from);
        if (at == std::string_view::npos) return false;
        std::size_t i = at + name.size();
        while (i < lowerTag.size() && lowerTag[i] == ' ') ++i;
        if (i < lowerTag.size() && lowerTag[i] == '=') {
            ++i;
            while (i < lowerTag.size() && lowerTag[i] == ' ') ++i;
            span.replaceStart = i;
            // For a quoted value, the value ends at the first quote of either kind, a line end or
            // ">", and replaceEnd takes in a closing quote. For src="a.png", replaceStart sits on
            // the opening quote and replaceEnd sits one past the closing quote.
            if (i < lowerTag.size() && (lowerTag[i] == '"' || lowerTag[i] == '\'')) {
                span.start = i + 1;
                span.end = lowerTag.find_first_of("\"'\r\n>", span.start);
                if (span.end == std::string_view::npos) span.end = lowerTag.size();
                span.replaceEnd = span.end < lowerTag.size() &&
                                          (lowerTag[span.end] == '"' || lowerTag[span.end] == '\'')
                                      ? span.end + 1
                                      : span.end;
            } else {
                // An unquoted value ends at a blank, a line end, ">" or a quote, and nothing after
                // it is replaced.
                span.start = i;
                span.end = lowerTag.find_first_of(" \r\n>\"'", span.start);
                if (span.end == std::string_view::npos) span.end = lowerTag.size();
                span.replaceEnd = span.end;
            }
            return true;
        }
        from = at + 1;
    }
}

// Walks the page's tags; onTag gets the tag text (from "<" to ">") and returns what to write for
// it. Text between tags and comments are copied as they stand.
std::string walkTags(std::string_view html,
                     const std::function<std::string(std::string_view tag)>& onTag) {
    std::string out;
    out.reserve(html.size() + 64);
    std::size_t i = 0;
    while (i < html.size()) {
        const auto open = html.find('<', i);
        if (open == std::string_view::npos) {
            out.append(html.substr(i));
            break;
        }
        out.append(html.substr(i, open - i));
        // A comment is copied through its "-->" without reaching onTag; an unclosed comment runs
        // to the end of the page.
        if (html.substr(open, 3) == "<!-") {
            auto end = html.find("-->", open + 3);
            end = end == std::string_view::npos ? html.size() : end + 3;
            out.append(html.substr(open, end - open));
            i = end;
            continue;
        }
        const auto close = html.find('>', open + 1);
        const auto nextOpen = html.find('<', open + 1);
        // When no ">" follows, the rest of the page is copied as plain text.
        if (close == std::string_view::npos) {
            out.append(html.substr(open));
            break;
        }
        // In "a < b <i>", the first "<" has another "<" before any ">", so "< b " is copied as
        // text and the scan restarts at "<i>".
        if (nextOpen != std::string_view::npos && nextOpen < close) {
            // Not a tag: the scan starts again at the next "<".
            out.append(html.substr(open, nextOpen - open));
            i = nextOpen;
            continue;
        }
        out.append(onTag(html.substr(open, close + 1 - open)));
        i = close + 1;
    }
    return out;
}

// The name runs from after "<" to the first blank, ">" or line end, so "<IMG SRC=x>" gives "img".
std::string tagName(std::string_view tag) {
    const auto end = tag.find_first_of(" >\r\n\t", 1);
    return lowerAscii(tag.substr(1, (end == std::string_view::npos ? tag.size() : end) - 1));
}

// The page with CR LF and lone CR as LF, as the line reader joins it.
std::string withLfLines(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '\r') {
            out += '\n';
            // A CR followed by LF yields one LF, so "a\r\nb" and "a\rb" both become "a\nb".
            if (i + 1 < html.size() && html[i + 1] == '\n') ++i;
        } else {
            out += html[i];
        }
    }
    return out;
}

}  // namespace

std::string baseAddress(std::string_view pageUrl) {
    const auto slash = pageUrl.rfind('/');
    return std::string(slash == std::string_view::npos ? pageUrl : pageUrl.substr(0, slash + 1));
}

std::string siteRoot(std::string_view pageUrl) {
    std::size_t at = 0;
    for (int n = 0; n < 3; ++n) {
        at = pageUrl.find('/', n == 0 ? 0 : at + 1);
        if (at == std::string_view::npos) return std::string(pageUrl);
    }
    return std::string(pageUrl.substr(0, at));
}

// Any ":" counts, so a value like "a:b" is also kept as it stands.
std::string resolve(std::string_view value, std::string_view base, std::string_view root) {
    if (value.find(':') != std::string_view::npos || startsWith(value, "\\\\"))
        return std::string(value);
    if (startsWith(value, "//")) {
        // A reference without scheme keeps the page's scheme.
        const auto colon = root.find(':');
        return std::string(root.substr(0, colon == std::string_view::npos ? 0 : colon + 1)) +
               std::string(value);
    }
    if (startsWith(value, "/")) return std::string(root) + std::string(value);
    if (startsWith(value, "../")) {
        std::string_view parent = base;
        if (!parent.empty() && parent.back() == '/') parent.remove_suffix(1);
        const auto slash = parent.rfind('/');
        // Never above the site itself.
        if (slash != std::string_view::npos && slash + 1 > root.size())
            parent = parent.substr(0, slash + 1);
        else
            parent = base;
        return std::string(parent) + std::string(value.substr(3));
    }
    if (startsWith(value, "./")) return std::string(base) + std::string(value.substr(2));
    return std::string(base) + std::string(value);
}

std::vector<TagReference> scanReferences(std::string_view html) {
    std::vector<TagReference> found;
    // The callback returns empty text, so walkTags' output is discarded and only found is kept.
    walkTags(withLfLines(html), [&](std::string_view tag) {
        const std::string name = tagName(tag);
        const std::string_view attribute = resourceAttribute(name);
        ValueSpan span;
        // findValue searches the lower-cased tag, but the value is cut from the original tag, so
        // it keeps its case.
        if (!attribute.empty() && findValue(lowerAscii(tag), attribute, span))
            found.push_back({name, std::string(attribute),
                             std::string(tag.substr(span.start, span.end - span.start))});
        return std::string();
    });
    return found;
}

std::vector<std::string> resourceAddresses(std::string_view html, std::string_view base,
                                           std::string_view root) {
    std::vector<std::string> addresses;
    std::set<std::string> seen;
    for (const TagReference& reference : scanReferences(html)) {
        if (reference.value.empty()) continue;
        // The test runs on a lower-cased copy, so "Style.CSS" is kept while "icon.ico" is skipped.
        if (reference.tag == "link") {
            const std::string lower = lowerAscii(reference.value);
            if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".css") continue;
        }
        std::string address = resolve(reference.value, base, root);
        // The set checks for repeats by resolved address, and the vector keeps the order in which
        // addresses were first seen.
        if (seen.insert(address).second) addresses.push_back(std::move(address));
    }
    return addresses;
}

std::string resourceFileName(std::string_view address) {
    std::string_view segment = address;
    if (const auto cut = segment.find_first_of("?#"); cut != std::string_view::npos)
        segment = segment.substr(0, cut);
    const auto slash = segment.rfind('/');
    if (slash != std::string_view::npos) segment = segment.substr(slash + 1);
    return page_names::cleanFileName(percentDecoded(segment));
}

std::string rewrite(std::string_view html, std::string_view base, std::string_view root,
                    const std::map<std::string, std::string>& files, std::string_view folderName) {
    // The base goes into the first line as it stands.
    std::string out = "<!--Download from " + std::string(base) + " -->\n";
    out += walkTags(withLfLines(html), [&](std::string_view tag) {
        const std::string_view attribute = resourceAttribute(tagName(tag));
        ValueSpan span;
        // Tags without a resource attribute, or without a value for it, are written unchanged.
        if (attribute.empty() || !findValue(lowerAscii(tag), attribute, span))
            return std::string(tag);
        // The lookup key is resolved with the same base and root, so files must be keyed by
        // addresses resolved the same way.
        const auto file =
            files.find(resolve(tag.substr(span.start, span.end - span.start), base, root));
        if (file == files.end()) return std::string(tag);
        std::string replaced(tag.substr(0, span.replaceStart));
        replaced += "\"" + std::string(folderName) + "/" + file->second + "\"";
        replaced += tag.substr(span.replaceEnd);
        return replaced;
    });
    return out;
}

}  // namespace velvane::whole_content
