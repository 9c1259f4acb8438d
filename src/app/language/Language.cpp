/*
 * Holds a language file as one decoded UTF-8 string behind a shared mutex. Lookups take a shared
 * lock and scan that string with findValue; load, useFile, useBuiltin and setBuiltins take the
 * exclusive lock. Reading goes readWholeFile then decodeFile. Every found value is cut so no
 * partial UTF-8 sequence ends it. The free helpers at the end route messages, message boxes and
 * file-dialog filters through the single program-wide Language.
 */
#include "app/language/Language.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "app/language/StringTable.h"
#include "app/language/Utf8Text.h"

namespace velvane {
namespace {

// Length of the UTF-8 sequence a lead byte starts; 1 for anything that is not a lead byte.
std::size_t sequenceLength(unsigned char lead) {
    // Bytes F5 to FF, C0, C1 and continuation bytes 80 to BF all count as length 1, so cutValue
    // never treats them as a lead.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// Cuts value to at most limit bytes without leaving half a UTF-8 sequence at its end, which the
// toolkit would refuse to show.
void cutValue(std::string& value, std::size_t limit) {
    // Walks back over at most three continuation bytes before limit to find the last lead byte. It
    // drops that sequence if it runs past limit. With limit 511 and a 3-byte character at
    // 509..511, start stops at 510 and lead is 509; 509+3 exceeds 511, so the value is cut to 509.
    // A character at 508..510 fits (508+3 is 511) and is kept.
    if (value.size() <= limit) return;
    std::size_t start = limit;
    std::size_t steps = 0;
    while (start > 0 && steps < 3 &&
           (static_cast<unsigned char>(value[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++steps;
    }
    if (start > 0) {
        const std::size_t lead = start - 1;
        const std::size_t length = sequenceLength(static_cast<unsigned char>(value[lead]));
        if (length > 1 && lead + length > limit) {
            value.resize(lead);
            return;
        }
    }
    value.resize(limit);
}

// Only one kind of pair is expanded per mode, and there is no escape for the backslash itself. So
// "\\n" gives a backslash and then a line break. A lone backslash at the end is copied as it is.
std::string expandPairs(std::string_view value, bool lineBreaks) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[i + 1];
            if (lineBreaks && (next == 'r' || next == 'n')) {
                out += next == 'r' ? '\r' : '\n';
                ++i;
                continue;
            }
            if (!lineBreaks && next == 't') {
                out += '\t';
                ++i;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

}  // namespace

Language::Language(const StringTable& builtins) : builtins_(&builtins) {}

Language::Language() : Language(StringTable::messages()) {}

void Language::setBuiltins(const StringTable& builtins) {
    std::unique_lock lock(mutex_);
    builtins_ = &builtins;
}

bool Language::enabled() const {
    std::shared_lock lock(mutex_);
    return enabled_;
}

void Language::setEnabled(bool on) {
    std::unique_lock lock(mutex_);
    enabled_ = on;
}

bool Language::load(const std::string& path) {
    std::unique_lock lock(mutex_);
    text_.clear();
    // Releases the previous file's buffer instead of keeping its capacity.
    text_.shrink_to_fit();
    path_ = path;
    // With the flag off, the path is stored but nothing is read. The path is stored even when the
    // read fails.
    if (enabled_ && !readLanguageFile(path, text_)) enabled_ = false;
    return enabled_;
}

bool Language::useFile(const std::string& path) {
    // Two separate locked steps; load reads the file only because the flag is already on.
    setEnabled(true);
    return load(path);
}

void Language::useBuiltin() {
    std::unique_lock lock(mutex_);
    enabled_ = false;
    path_.clear();
    text_.clear();
    text_.shrink_to_fit();
}

std::string Language::path() const {
    std::shared_lock lock(mutex_);
    return path_;
}

std::string Language::lookup(std::string_view section, std::string_view key,
                             std::string_view fallback) const {
    std::shared_lock lock(mutex_);
    if (enabled_) {
        // An empty value is returned as found here. translation below treats an empty value as
        // missing.
        if (auto value = findValue(text_, section, key)) return std::move(*value);
    }
    return std::string(fallback);
}

std::optional<std::string> Language::translation(std::string_view section,
                                                 std::string_view key) const {
    std::shared_lock lock(mutex_);
    if (!enabled_) return std::nullopt;
    auto value = findValue(text_, section, key);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

std::string Language::string(int id) const {
    // An empty [StringTable] value falls back to the built-in text, since translation returns
    // nullopt for it.
    if (auto value = translation("StringTable", std::to_string(id))) {
        return expandLineBreaks(*value);
    }
    return builtin(id);
}

std::string Language::builtin(int id) const {
    std::shared_lock lock(mutex_);
    return std::string(builtins_->text(id));
}

// Example: for "[A]\r\nx=1\r\n[B]", findValue("A", "x") puts bodyStart at 3 and sectionEnd at 10,
// just past the LF before "[B]". It matches "\r\nx=" at 3 and reads "1" up to the CR at 8. The
// header's own CR LF lets the first key match. A file with bare LF line ends never matches a key.
std::optional<std::string> Language::findValue(std::string_view text, std::string_view section,
                                               std::string_view key) {
    std::string header;
    header.reserve(section.size() + 2);
    header.append("[").append(section).append("]");
    // The first occurrence of "[section]" anywhere in the text counts, not only at a line start.
    const std::size_t headerAt = text.find(header);
    if (headerAt == std::string_view::npos) return std::nullopt;
    const std::size_t bodyStart = headerAt + header.size();

    std::size_t sectionEnd = text.find("\n[", bodyStart);
    sectionEnd = sectionEnd == std::string_view::npos ? text.size() : sectionEnd + 1;

    std::string needle;
    needle.reserve(key.size() + 3);
    needle.append("\r\n").append(key).append("=");
    const std::size_t keyAt = text.find(needle, bodyStart);
    // The key has to begin before the next section, so a later section's same key is not taken.
    if (keyAt == std::string_view::npos || keyAt + needle.size() > sectionEnd) return std::nullopt;

    const std::size_t valueStart = keyAt + needle.size();
    const std::size_t valueEnd = text.find('\r', valueStart);
    if (valueEnd == std::string_view::npos) return std::nullopt;

    // Never copy more than a cut value needs, however long the line is.
    std::string value(text.substr(valueStart, std::min(valueEnd - valueStart, kMaxValueBytes + 3)));
    cutValue(value, kMaxValueBytes);
    return value;
}

bool Language::readWholeFile(const std::string& path, std::string& text) {
    text.clear();
    // Non-blocking open: a FIFO named as a language file must not hang the start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    // The size is taken once from fstat. Growth during the read is ignored, and larger or
    // non-regular files are refused.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<unsigned long long>(info.st_size) <= kMaxFileBytes;
    if (ok) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // the file shrank while being read: keep what is there
            done += static_cast<std::size_t>(got);
        }
        text.resize(done);
        // A non-empty file from which nothing could be read fails. An empty regular file succeeds
        // with empty text.
        ok = done > 0 || info.st_size == 0;
    }
    ::close(fd);
    if (!ok) text.clear();
    return ok;
}

std::string Language::decodeFile(std::string raw) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(raw).starts_with(kByteOrderMark))
        return makeValidUtf8(std::string_view(raw).substr(kByteOrderMark.size()));
    // The code page is looked up in the raw bytes before any conversion, and spaces and tabs are
    // stripped ("936 " becomes "936"). If conversion returns nothing, the validity check below
    // decides.
    if (auto declared = findValue(raw, "Information", "CodePage")) {
        std::erase_if(*declared, [](char c) { return c == ' ' || c == '\t'; });
        if (auto converted = convertToUtf8(raw, *declared)) return std::move(*converted);
    }
    if (isValidUtf8(raw)) return raw;
    return windows1252ToUtf8(raw);
}

bool Language::readLanguageFile(const std::string& path, std::string& text) {
    if (!readWholeFile(path, text)) return false;
    // Decoding cannot fail, so only the read can make this return false.
    text = decodeFile(std::move(text));
    return true;
}

std::string Language::expandLineBreaks(std::string_view value) {
    return expandPairs(value, true);
}

std::string Language::expandTabs(std::string_view value) {
    return expandPairs(value, false);
}

Language& currentLanguage() {
    // Built on first call with the messages table alone; setBuiltins later swaps in the full
    // table.
    static Language language;
    return language;
}

std::string str(int id) {
    return currentLanguage().string(id);
}

int messageBox(IDialogs& dialogs, int id, int style) {
    // The title is a fixed literal, not a translated string.
    return dialogs.messageBox(str(id), "VelvaneBrowser", style);
}

// "Name|*.a;*.b|Other|*.*||" splits into the fields Name, "*.a;*.b", Other, "*.*" and "". These
// are paired (0,1) and (2,3), and the odd last field is ignored. Empty patterns such as those
// between ";;" are skipped.
std::vector<FileFilter> fileFilters(std::string_view filterText) {
    std::vector<std::string_view> fields;
    while (!filterText.empty()) {
        const std::size_t bar = filterText.find('|');
        fields.push_back(filterText.substr(0, bar));
        if (bar == std::string_view::npos) break;
        filterText.remove_prefix(bar + 1);
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        FileFilter filter{std::string(fields[i]), {}};
        std::string_view patterns = fields[i + 1];
        while (!patterns.empty()) {
            const std::size_t semicolon = patterns.find(';');
            std::string_view pattern = patterns.substr(0, semicolon);
            if (!pattern.empty()) filter.patterns.emplace_back(pattern);
            if (semicolon == std::string_view::npos) break;
            patterns.remove_prefix(semicolon + 1);
        }
        if (!filter.name.empty() && !filter.patterns.empty()) filters.push_back(std::move(filter));
    }
    return filters;
}

}  // namespace velvane
