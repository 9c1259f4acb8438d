/*
 * Reads and writes group files through the settings layer. Reads go through the shared INI cache
 * and see values cut to kMaxValue, and each change runs as an edit callback on the parsed
 * document. The unnamed-namespace helpers build the numbered keys, read one member's state and
 * flags, and write one member. That way the three readers and three writers share one key layout
 * while each reader keeps its own stopping rule.
 */
#include "windows/GroupFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/settings/AtomicFile.h"
#include "app/settings/IniCache.h"
#include "app/settings/IniFile.h"

namespace velvane {
namespace {

// The member keys of index n.
std::string key(const char* name, std::size_t n) {
    // For example key("url", 3) gives "url3"; indexes start at 0.
    return name + std::to_string(n);
}

// A value as the readers see it: cut to the read length, and nothing when missing or empty.
std::optional<std::string> value(const IniDocument& document, const std::string& name) {
    const auto found = document.find(GroupFile::kSection, name);
    // Treating an empty value as missing is what lets an empty name or url end a list.
    if (!found || found->empty()) return std::nullopt;
    return IniFile::cutValue(*found, GroupFile::kMaxValue);
}

int flagsOf(const IniDocument& document, std::size_t n) {
    const auto text = value(document, key("download", n));
    // -1 when the key is missing or empty, the same value as a member with normal flags.
    return text ? GroupFile::flagsValue(*text) : -1;
}

bool opensOf(const IniDocument& document, std::size_t n) {
    const auto text = value(document, key("state", n));
    // A missing or empty state means the member opens.
    return !text || iniIntValue(*text, 1) != 0;
}

// The index after the last member that has a name (and, with needUrl, a url).
std::size_t endOfMembers(const IniDocument& document, bool needUrl) {
    std::size_t n = 0;
    while (value(document, key("name", n)) && (!needUrl || value(document, key("url", n)))) ++n;
    return n;
}

void writeMember(IniDocument& document, std::size_t n, const GroupMember& member, bool withState) {
    // State is written only as "0" and only with withState; append passes false, so its members
    // open even when opens is false.
    if (withState && !member.opens) document.set(GroupFile::kSection, key("state", n), "0");
    document.set(GroupFile::kSection, key("name", n), member.name);
    document.set(GroupFile::kSection, key("url", n), member.url);
    // Flags go out as unsigned decimal: -1 is left out, and -2 would be written as 4294967294.
    if (member.download != -1)
        document.set(GroupFile::kSection, key("download", n),
                     std::to_string(static_cast<std::uint32_t>(member.download)));
}

std::shared_ptr<const IniDocument> load(const std::string& path) {
    return IniCache::instance().load(path);
}

}  // namespace

int GroupFile::flagsValue(const std::string& text) {
    // Stored unsigned: the digits are taken modulo 2^32 and read back as a signed number.
    std::uint32_t number = 0;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    // Text with no digit after an optional minus, such as "" or "x", goes to iniIntValue with -1;
    // digits stop at the first non-digit, so "12abc" reads 12.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return iniIntValue(text, -1);
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10u + static_cast<std::uint32_t>(text[i] - '0');
    // Negation is modulo 2^32: "-5" gives 4294967291, which the cast turns back into -5, and
    // "4294967295" has the same bits as -1.
    if (negative) number = 0u - number;
    return static_cast<std::int32_t>(number);
}

std::vector<GroupMember> GroupFile::listMembers() const {
    const auto document = load(path_);
    std::vector<GroupMember> members;
    for (std::size_t n = 0;; ++n) {
        auto name = value(*document, key("name", n));
        if (!name) break;
        members.push_back({std::move(*name), value(*document, key("url", n)).value_or(""),
                           opensOf(*document, n), flagsOf(*document, n)});
    }
    return members;
}

std::vector<GroupMember> GroupFile::menuMembers() const {
    const auto document = load(path_);
    std::vector<GroupMember> members;
    for (std::size_t n = 0;; ++n) {
        auto name = value(*document, key("name", n));
        auto url = value(*document, key("url", n));
        if (!name || !url) break;
        members.push_back(
            {std::move(*name), std::move(*url), opensOf(*document, n), flagsOf(*document, n)});
    }
    return members;
}

std::vector<GroupMember> GroupFile::openingMembers() const {
    const auto document = load(path_);
    std::vector<GroupMember> members;
    for (std::size_t n = 0;; ++n) {
        // A member with state 0 is skipped before its url is read, so it never ends the list even
        // without a url.
        if (!opensOf(*document, n)) continue;
        auto url = value(*document, key("url", n));
        if (!url) break;
        // The name is what a tab waiting for its first load shows.
        auto name = value(*document, key("name", n));
        members.push_back({name.value_or(""), std::move(*url), true, flagsOf(*document, n)});
    }
    return members;
}

GroupFile::AddResult GroupFile::add(const GroupMember& member) const {
    bool present = false;
    // present is set inside the callback; when it is set, no member is written and the result is
    // AlreadyThere whatever edit returned.
    const bool written = IniFile(path_).edit([&](IniDocument& document) {
        std::size_t n = 0;
        for (;; ++n) {
            const auto name = value(document, key("name", n));
            const auto url = value(document, key("url", n));
            if (!name || !url) break;
            // Flags are compared as read back, so a stored 4294967295 or a missing download key
            // both match a download of -1.
            if (*name == member.name && *url == member.url &&
                flagsOf(document, n) == member.download) {
                present = true;
                return;
            }
        }
        // n is the first index lacking a name or a url.
        writeMember(document, n, member, true);
    });
    if (present) return AddResult::AlreadyThere;
    return written ? AddResult::Added : AddResult::WriteFailed;
}

bool GroupFile::append(const std::vector<GroupMember>& members) const {
    // A missing file is first created empty; a path held by something other than a regular file
    // returns false before any edit.
    if (!create()) return false;
    return IniFile(path_).edit([&](IniDocument& document) {
        std::size_t n = endOfMembers(document, false);
        for (const GroupMember& member : members) writeMember(document, n++, member, false);
    });
}

bool GroupFile::rewrite(const std::vector<GroupMember>& members) const {
    return IniFile(path_).edit([&](IniDocument& document) {
        // The whole section goes first, so keys of members past the new count do not survive the
        // rewrite.
        document.removeSection(kSection);
        for (std::size_t n = 0; n < members.size(); ++n) writeMember(document, n, members[n], true);
    });
}

bool GroupFile::create() const {
    std::error_code error;
    // An existing path counts only when it is a regular file; a folder of that name gives false
    // and nothing is written.
    if (std::filesystem::exists(path_, error))
        return std::filesystem::is_regular_file(path_, error);
    return AtomicFile::write(path_, "");
}

}  // namespace velvane
