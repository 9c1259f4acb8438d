#include "favorites/BookmarkFile.h"

#include "app/language/Utf8Text.h"
#include "text/HtmlText.h"

#include <strings.h>

#include <optional>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Nodes kept flat while reading, so that a parent can be named by its index.
struct FlatNode {
    BookmarkNode::Kind kind;
    std::string title;
    std::string url;
    std::vector<int> children;
    int depth = 0;
};

void appendUtf8(std::string& out, unsigned long code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    appendCodePoint(out, static_cast<std::uint32_t>(code));
}

std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string_view::npos || end - i > 10) {
            out.push_back('&');
            continue;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        if (name == "amp")
            out.push_back('&');
        else if (name == "lt")
            out.push_back('<');
        else if (name == "gt")
            out.push_back('>');
        else if (name == "quot")
            out.push_back('"');
        else if (name == "apos")
            out.push_back('\'');
        else if (name == "nbsp")
            out.push_back(' ');
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits(name.substr(hex ? 2 : 1));
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            if (digits.empty() || *stop != '\0') {
                out.push_back('&');
                continue;
            }
            appendUtf8(out, code);
        } else {
            out.push_back('&');
            continue;
        }
        i = end;
    }
    return out;
}

// The text up to the closing tag, tags inside dropped, entities decoded, blanks folded.
std::string elementText(std::string_view html, std::size_t& at, std::string_view closing) {
    std::string raw;
    while (at < html.size()) {
        if (html[at] == '<') {
            const std::size_t end = html.find('>', at);
            const std::string_view tag =
                html.substr(at, end == std::string_view::npos ? html.size() - at : end - at + 1);
            at = end == std::string_view::npos ? html.size() : end + 1;
            if (tag.size() >= closing.size() + 3 &&
                ::strncasecmp(tag.data() + 2, closing.data(), closing.size()) == 0 && tag[1] == '/')
                break;
            continue;
        }
        raw.push_back(html[at++]);
    }
    std::string text;
    for (char c : decodeEntities(raw)) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank && (text.empty() || text.back() == ' ')) continue;
        text.push_back(blank ? ' ' : c);
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The value of an attribute of a start tag ("<A HREF=... >"), without its quotes.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    for (std::size_t i = 0; i + name.size() < tag.size(); ++i) {
        if (::strncasecmp(tag.data() + i, name.data(), name.size()) != 0) continue;
        const char before = i > 0 ? tag[i - 1] : ' ';
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
        std::size_t at = i + name.size();
        while (at < tag.size() && (tag[at] == ' ' || tag[at] == '\t')) ++at;
        if (at >= tag.size() || tag[at] != '=') continue;
        ++at;
        while (at < tag.size() && (tag[at] == ' ' || tag[at] == '\t')) ++at;
        if (at >= tag.size()) return std::string();
        std::size_t end;
        if (tag[at] == '"' || tag[at] == '\'') {
            const char quote = tag[at++];
            end = tag.find(quote, at);
            if (end == std::string_view::npos) end = tag.size();
        } else {
            end = tag.find_first_of(" \t\r\n>", at);
            if (end == std::string_view::npos) end = tag.size();
        }
        return decodeEntities(tag.substr(at, end - at));
    }
    return std::nullopt;
}

bool tagIs(std::string_view tag, std::string_view name) {
    if (tag.size() < name.size() + 1) return false;
    if (::strncasecmp(tag.data(), name.data(), name.size()) != 0) return false;
    const char after = tag.size() > name.size() ? tag[name.size()] : '>';
    return after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n' ||
           after == '/';
}

BookmarkNode build(const std::vector<FlatNode>& nodes, int index) {
    const FlatNode& flat = nodes[index];
    BookmarkNode node{flat.kind, flat.title, flat.url, {}};
    node.children.reserve(flat.children.size());
    for (int child : flat.children) node.children.push_back(build(nodes, child));
    return node;
}

void writeChildren(const BookmarkNode& folder, std::string& out, int depth) {
    const std::string indent(4 * depth, ' ');
    out += indent + "<DL><p>\n";
    for (const BookmarkNode& child : folder.children) {
        if (child.kind == BookmarkNode::Kind::Link) {
            out += indent + "    <DT><A HREF=\"" + htmlEscaped(child.url) + "\">" +
                   htmlEscaped(child.title) + "</A>\n";
        } else {
            out += indent + "    <DT><H3>" + htmlEscaped(child.title) + "</H3>\n";
            writeChildren(child, out, depth + 1);
        }
    }
    out += indent + "</DL><p>\n";
}

}  // namespace

BookmarkNode BookmarkFile::parse(std::string_view html) {
    std::vector<FlatNode> nodes{{BookmarkNode::Kind::Folder, "", "", {}, 0}};
    std::vector<int> open{0};
    // For each <DL> met: whether it opened a folder (and so its </DL> closes one).
    std::vector<bool> lists;
    bool rootListSeen = false;
    int pendingFolder = -1;

    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t start = html.find('<', at);
        if (start == std::string_view::npos) break;
        if (html.compare(start, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", start + 4);
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const std::size_t end = html.find('>', start);
        if (end == std::string_view::npos) break;
        const std::string_view tag = html.substr(start + 1, end - start);
        at = end + 1;

        if (tagIs(tag, "DL")) {
            if (pendingFolder >= 0) {
                open.push_back(pendingFolder);
                lists.push_back(true);
            } else {
                // The file's own list, or a stray one: it opens no folder.
                lists.push_back(false);
                rootListSeen = true;
            }
            pendingFolder = -1;
        } else if (tagIs(tag, "/DL")) {
            pendingFolder = -1;
            if (lists.empty()) continue;
            if (lists.back() && open.size() > 1) open.pop_back();
            lists.pop_back();
        } else if (tagIs(tag, "H3") || (tagIs(tag, "H1") && !rootListSeen)) {
            const bool heading = tagIs(tag, "H1");
            std::string title = elementText(html, at, heading ? "H1" : "H3");
            if (heading) {
                nodes[0].title = std::move(title);
                continue;
            }
            const int parent = open.back();
            if (nodes[parent].depth >= kDeepestFolder) {
                // Too deep: its children join the deepest folder allowed.
                pendingFolder = parent;
                continue;
            }
            nodes.push_back(
                {BookmarkNode::Kind::Folder, std::move(title), "", {}, nodes[parent].depth + 1});
            const int index = static_cast<int>(nodes.size()) - 1;
            nodes[parent].children.push_back(index);
            pendingFolder = index;
        } else if (tagIs(tag, "A")) {
            const auto href = attribute(tag, "HREF");
            std::string title = elementText(html, at, "A");
            if (!href) continue;
            nodes.push_back({BookmarkNode::Kind::Link, std::move(title), *href, {}, 0});
            nodes[open.back()].children.push_back(static_cast<int>(nodes.size()) - 1);
        }
    }
    return build(nodes, 0);
}

std::string BookmarkFile::write(const BookmarkNode& root) {
    std::string out =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file.\n"
        "     It will be read and overwritten.\n"
        "     DO NOT EDIT! -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n";
    const std::string title = root.title.empty() ? "Bookmarks" : root.title;
    out += "<TITLE>" + htmlEscaped(title) + "</TITLE>\n<H1>" + htmlEscaped(title) + "</H1>\n";
    writeChildren(root, out, 0);
    return out;
}

}  // namespace velvane
