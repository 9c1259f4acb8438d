/*
 * Parses INI text into a preamble plus a list of section blocks that keep every line's original
 * text, answers lookups through two lower-case indexes, and edits by replacing, inserting or
 * erasing whole lines before serialize writes them back with CR LF ends. blocksOfSection_ maps a
 * section name to its block indices in ascending file order, and each Block's firstLineOfKey maps
 * a key to its first line. Every edit that shifts lines or blocks must keep both indexes in step,
 * either by updating them in place or by calling reindex and reindexSections. Entry lines are
 * split by parseLine, which stores offsets rather than views so a Line stays valid when copied or
 * moved.
 */
#include "app/settings/IniDocument.h"

#include <algorithm>
#include <climits>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

// The blanks around names and values; a line feed ends the line before it can be one.
constexpr std::string_view kBlanks = " \t\r";

bool isBlank(char c) {
    return kBlanks.find(c) != std::string_view::npos;
}

bool isBlankLine(std::string_view text) {
    return trimmedView(text, kBlanks).empty();
}

// A value that would lose its outer blanks or quotes on reading is written inside quotes, so
// every value reads back exactly as it was written.
bool needsQuotes(std::string_view value) {
    // An empty value is written as "key=" and parses back empty, so it needs no quotes.
    if (value.empty()) return false;
    if (isBlank(value.front()) || isBlank(value.back())) return true;
    // A value that has its own outer quotes, such as "x", gets a second pair because parsing
    // strips one pair: it is stored as ""x"" and reads back as "x".
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

// set and replaceSection pass values through this, so a value can never split into a second line.
std::string withoutLineBreaks(std::string_view value) {
    std::string clean;
    clean.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n') clean += c;
    return clean;
}

}  // namespace

int iniIntValue(std::string_view text, int defaultValue) {
    text = trimmedView(text, kBlanks);
    if (text.empty()) return defaultValue;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) i = 1;
    // magnitude stays a long long so that INT_MAX + 1 fits, which lets -2147483648 come out as
    // exactly INT_MIN.
    long long magnitude = 0;
    bool anyDigit = false;
    // Digits stop being added once magnitude passes INT_MAX + 1, so it cannot overflow however
    // long the number is, yet it stays large enough to clamp. Example: " 42x" gives 42 and
    // "99999999999" clamps to INT_MAX.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        anyDigit = true;
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    // A lone "-" or a value such as "abc" has no digit and gives 0, not the default.
    if (!anyDigit) return 0;
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// This runs again after lines are erased, because erasing shifts the indices. emplace keeps the
// first line when a key appears twice, and that is the line findLine returns.
void IniDocument::Block::reindex() {
    firstLineOfKey.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].isEntry) firstLineOfKey.emplace(lowerAscii(lines[i].key()), i);
}

// line.text is moved in before the view is taken, and the key and value are recorded as offsets,
// because views or pointers into the argument would dangle once the Line moves. A line that is
// blank, starts with ';' or '[', has no '=' or has an empty key stays a non-entry and is kept only
// as text.
IniDocument::Line IniDocument::parseLine(std::string text) {
    Line line;
    line.text = std::move(text);
    const std::string_view all(line.text);
    const std::string_view content = trimmedView(all, kBlanks);
    if (content.empty() || content.front() == ';' || content.front() == '[') return line;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return line;
    const std::string_view key = trimmedView(content.substr(0, equals), kBlanks);
    if (key.empty()) return line;
    std::string_view value = trimmedView(content.substr(equals + 1), kBlanks);
    // Only one pair of surrounding quotes is removed, so key = " x " reads as the value " x " with
    // its blanks.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    line.isEntry = true;
    line.keyBegin = static_cast<std::size_t>(key.data() - all.data());
    line.keyLength = key.size();
    line.valueBegin = static_cast<std::size_t>(value.data() - all.data());
    line.valueLength = value.size();
    return line;
}

// The line is built and then parsed again, so its offsets follow exactly the rules used when the
// file is read.
IniDocument::Line IniDocument::entryLine(std::string_view key, std::string_view value) {
    std::string text(key);
    text += '=';
    if (needsQuotes(value)) {
        text += '"';
        text += value;
        text += '"';
    } else {
        text += value;
    }
    return parseLine(std::move(text));
}

IniDocument IniDocument::parse(std::string_view bytes) {
    IniDocument doc;
    std::size_t start = 0;
    // A final line feed adds no empty line, because the loop ends once start reaches the size.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view raw = bytes.substr(start, end - start);
        start = end + 1;
        // A CR before the LF is dropped so CR LF and LF files parse alike.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const std::string_view content = trimmedView(raw, kBlanks);
        if (!content.empty() && content.front() == '[') {
            const std::size_t close = content.find(']');
            // A '[' line without ']' is not a header; it stays an ordinary line of the current
            // block.
            if (close != std::string_view::npos) {
                Block block;
                block.header = std::string(raw);
                // Text after ']' is kept only in header; name is what lies between the brackets,
                // trimmed.
                block.name = std::string(trimmedView(content.substr(1, close - 1), kBlanks));
                doc.blocks_.push_back(std::move(block));
                continue;
            }
        }
        // Lines before the first header are kept as plain strings and are never searched for keys.
        if (doc.blocks_.empty())
            doc.preamble_.emplace_back(raw);
        else
            doc.blocks_.back().lines.push_back(parseLine(std::string(raw)));
    }
    for (Block& block : doc.blocks_) block.reindex();
    doc.reindexSections();
    return doc;
}

// The buffer is sized first: each line adds its text plus two bytes for CR LF, and every line, the
// last one too, ends with CR LF.
std::string IniDocument::serialize() const {
    std::size_t size = 0;
    for (const std::string& line : preamble_) size += line.size() + 2;
    for (const Block& block : blocks_) {
        size += block.header.size() + 2;
        for (const Line& line : block.lines) size += line.text.size() + 2;
    }
    std::string out;
    out.reserve(size);
    auto put = [&out](const std::string& line) {
        out += line;
        out += "\r\n";
    };
    for (const std::string& line : preamble_) put(line);
    for (const Block& block : blocks_) {
        put(block.header);
        for (const Line& line : block.lines) put(line.text);
    }
    return out;
}

void IniDocument::reindexSections() {
    blocksOfSection_.clear();
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        blocksOfSection_[lowerAscii(blocks_[i].name)].push_back(i);
}

// Blocks are tried in file order and the first block holding the key wins, so the same key in a
// later block of the same name is shadowed.
const IniDocument::Line* IniDocument::findLine(std::string_view section,
                                               std::string_view key) const {
    const auto blocks = blocksOfSection_.find(lowerAscii(trimmedView(section, kBlanks)));
    if (blocks == blocksOfSection_.end()) return nullptr;
    const std::string lowerKey = lowerAscii(trimmedView(key, kBlanks));
    for (std::size_t index : blocks->second) {
        const Block& block = blocks_[index];
        const auto line = block.firstLineOfKey.find(lowerKey);
        if (line != block.firstLineOfKey.end()) return &block.lines[line->second];
    }
    return nullptr;
}

std::optional<std::string_view> IniDocument::find(std::string_view section,
                                                  std::string_view key) const {
    const Line* line = findLine(section, key);
    if (!line) return std::nullopt;
    return line->value();
}

bool IniDocument::hasSection(std::string_view section) const {
    return blocksOfSection_.count(lowerAscii(trimmedView(section, kBlanks))) != 0;
}

std::vector<IniEntry> IniDocument::entries(std::string_view section) const {
    std::vector<IniEntry> result;
    const auto blocks = blocksOfSection_.find(lowerAscii(trimmedView(section, kBlanks)));
    if (blocks == blocksOfSection_.end()) return result;
    for (std::size_t index : blocks->second)
        for (const Line& line : blocks_[index].lines)
            if (line.isEntry)
                result.push_back({std::string(line.key()), std::string(line.value())});
    return result;
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        // Name each section once, as its first block spells it.
        if (blocksOfSection_.at(lowerAscii(blocks_[i].name)).front() == i)
            names.push_back(blocks_[i].name);
    }
    return names;
}

// A ']' would end the header early on the next read, and a line break would split it.
bool IniDocument::isStorableSectionName(std::string_view name) {
    name = trimmedView(name, kBlanks);
    return !name.empty() && name.find_first_of("]\r\n") == std::string_view::npos;
}

// A key starting with '[' or ';' would read back as a header or a comment, and an '=' would split
// the key from the value.
bool IniDocument::isStorableKey(std::string_view key) {
    key = trimmedView(key, kBlanks);
    return !key.empty() && key.front() != '[' && key.front() != ';' &&
           key.find_first_of("=\r\n") == std::string_view::npos;
}

// The new block's index is the largest so far and is appended to blocksOfSection_, which keeps
// each index list ascending.
std::size_t IniDocument::appendBlock(std::string_view name) {
    // Keep a blank line between sections, as people lay these files out.
    if (!blocks_.empty()) {
        Block& last = blocks_.back();
        if (last.lines.empty() || !isBlankLine(last.lines.back().text))
            last.lines.push_back(Line{});
    } else if (!preamble_.empty() && !isBlankLine(preamble_.back())) {
        preamble_.emplace_back();
    }
    Block block;
    block.name = std::string(name);
    block.header = "[" + block.name + "]";
    blocks_.push_back(std::move(block));
    blocksOfSection_[lowerAscii(name)].push_back(blocks_.size() - 1);
    return blocks_.size() - 1;
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trimmedView(section, kBlanks);
    key = trimmedView(key, kBlanks);
    if (!isStorableSectionName(section) || !isStorableKey(key)) return false;
    const std::string clean = withoutLineBreaks(value);

    // An existing key keeps its stored spelling, and the line is replaced only when its text
    // changes, so writing the same value leaves modified_ false. The const_cast only drops the
    // const of findLine's result; the line belongs to this non-const document.
    if (const Line* found = findLine(section, key)) {
        Line& line = const_cast<Line&>(*found);
        Line replacement = entryLine(line.key(), clean);
        if (replacement.text != line.text) {
            line = std::move(replacement);
            modified_ = true;
        }
        return true;
    }

    const auto existing = blocksOfSection_.find(lowerAscii(section));
    // A new key goes into the section's last block, or into a new block at the end of the file.
    const std::size_t index =
        existing != blocksOfSection_.end() ? existing->second.back() : appendBlock(section);
    Block& block = blocks_[index];
    // New keys go after the last non-blank line, so a separating blank line stays at the end.
    std::size_t position = block.lines.size();
    while (position > 0 && isBlankLine(block.lines[position - 1].text)) --position;
    block.lines.insert(block.lines.begin() + static_cast<std::ptrdiff_t>(position),
                       entryLine(key, clean));
    // Only blank lines sit after position, and they are not entries, so no index in firstLineOfKey
    // needs shifting.
    block.firstLineOfKey.emplace(lowerAscii(key), position);
    modified_ = true;
    return true;
}

void IniDocument::removeKey(std::string_view section, std::string_view key) {
    const auto blocks = blocksOfSection_.find(lowerAscii(trimmedView(section, kBlanks)));
    if (blocks == blocksOfSection_.end()) return;
    const std::string lowerKey = lowerAscii(trimmedView(key, kBlanks));
    for (std::size_t index : blocks->second) {
        Block& block = blocks_[index];
        if (!block.firstLineOfKey.count(lowerKey)) continue;
        // Every line of the key in every block of the section is erased, duplicates too, so find
        // reports nothing afterwards. reindex follows because the erase shifts later lines.
        std::erase_if(block.lines, [&lowerKey](const Line& line) {
            return line.isEntry && lowerAscii(line.key()) == lowerKey;
        });
        block.reindex();
        modified_ = true;
    }
}

void IniDocument::removeSection(std::string_view section) {
    const auto blocks = blocksOfSection_.find(lowerAscii(trimmedView(section, kBlanks)));
    if (blocks == blocksOfSection_.end()) return;
    const std::vector<std::size_t> doomed = blocks->second;
    // Erasing from the highest index down keeps the lower indices still to be erased valid, since
    // the list is ascending.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(*it));
    reindexSections();
    modified_ = true;
}

bool IniDocument::replaceSection(std::string_view section, const std::vector<IniEntry>& entries) {
    section = trimmedView(section, kBlanks);
    if (!isStorableSectionName(section)) return false;
    const auto blocks = blocksOfSection_.find(lowerAscii(section));
    const bool existed = blocks != blocksOfSection_.end();
    // position is taken before the removal. It is the section's first block, which the removal
    // does not shift because only that block and later ones are erased. Example: for [A][B][A] and
    // section A, position is 0; [B] remains and the new A goes back to index 0.
    const std::size_t position = existed ? blocks->second.front() : blocks_.size();
    removeSection(section);
    modified_ = true;
    // With no entries the section is only removed.
    if (entries.empty()) return true;

    Block block;
    block.name = std::string(section);
    block.header = "[" + block.name + "]";
    bool allStored = true;
    for (const IniEntry& entry : entries) {
        if (!isStorableKey(entry.key)) {
            allStored = false;
            continue;
        }
        Line line = entryLine(trimmedView(entry.key, kBlanks), withoutLineBreaks(entry.value));
        // A repeated key overwrites the line of its first occurrence, so the key keeps its first
        // position and takes its last value.
        const auto [slot, inserted] =
            block.firstLineOfKey.emplace(lowerAscii(line.key()), block.lines.size());
        if (inserted)
            block.lines.push_back(std::move(line));
        else
            block.lines[slot->second] = std::move(line);
    }

    // When the section was absent or its first block was the last block, appendBlock adds the
    // blank separator and the index entry, and the empty block it made is then replaced. Otherwise
    // a blank line separates the block from the one that follows, and the indexes are rebuilt
    // because the insertion shifts every later block.
    if (position == blocks_.size()) {
        const std::size_t index = appendBlock(section);
        blocks_[index] = std::move(block);
    } else {
        block.lines.push_back(Line{});
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(position), std::move(block));
        reindexSections();
    }
    return allStored;
}

}  // namespace velvane
