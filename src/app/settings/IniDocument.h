#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velvane {

struct IniEntry {
    std::string key;
    std::string value;
    bool operator==(const IniEntry&) const = default;
};

// The integer rule of every data file: optional minus sign, then digits, reading stops at the
// first other character; an empty value gives the default, any other non-number gives 0. Values
// beyond the int range are clamped rather than wrapped.
int iniIntValue(std::string_view text, int defaultValue);

// One parsed INI file. Every original line is kept as it was, so an edit changes only the lines
// it has to and comments, odd lines and order survive. Section and key names are matched without
// regard to ASCII case; several sections of the same name read as one.
class IniDocument {
  public:
    static IniDocument parse(std::string_view bytes);

    // The whole file with CR LF line ends.
    std::string serialize() const;

    // The value of the first matching key, or nothing when the section or key is missing. The
    // view stays valid until the document is changed.
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    std::vector<IniEntry> entries(std::string_view section) const;
    std::vector<std::string> sectionNames() const;

    // Edits. set() returns false, changing nothing, when the names cannot be stored in a line
    // (empty, or holding a line break, "=" in a key, "]" in a section name). Line breaks in a
    // value are dropped, since a value is one line.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);
    bool replaceSection(std::string_view section, const std::vector<IniEntry>& entries);

    // True once an edit changed anything since parsing.
    bool modified() const { return modified_; }
    void markSaved() { modified_ = false; }

    static bool isStorableSectionName(std::string_view name);
    static bool isStorableKey(std::string_view key);

  private:
    struct Line {
        std::string text;
        // For key=value lines: the key and the (unquoted) value as offsets into text.
        bool isEntry = false;
        std::size_t keyBegin = 0, keyLength = 0;
        std::size_t valueBegin = 0, valueLength = 0;
        std::string_view key() const { return std::string_view(text).substr(keyBegin, keyLength); }
        std::string_view value() const {
            return std::string_view(text).substr(valueBegin, valueLength);
        }
    };
    struct Block {
        std::string header;  // the section line as written
        std::string name;    // the section name, trimmed
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> firstLineOfKey;  // lower-case key -> line
        void reindex();
    };

    static Line parseLine(std::string text);
    static Line entryLine(std::string_view key, std::string_view value);
    const Line* findLine(std::string_view section, std::string_view key) const;
    void reindexSections();
    std::size_t appendBlock(std::string_view name);

    std::vector<std::string> preamble_;  // lines before the first section
    std::vector<Block> blocks_;
    std::unordered_map<std::string, std::vector<std::size_t>> blocksOfSection_;  // lower-case
    bool modified_ = false;
};

}  // namespace velvane
