#pragma once
#include <cstddef>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialogs.h"

namespace velvane {

class StringTable;

// The language layer: the text of the chosen language file, kept whole in memory and searched on
// every lookup, with the built-in English texts behind it. Nothing is cached per key, so a newly
// loaded file takes effect for every later lookup at once.
class Language {
  public:
    static constexpr std::size_t kMaxValueBytes = 511;
    // A language file is a few hundred kilobytes; anything far larger is not one.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit Language(const StringTable& builtins);
    Language();  // with the program's messages alone, until setBuiltins

    // Replaces the built-in texts behind the language file. The program hands in its whole
    // table (messages and command strings) when it starts; the table outlives the language.
    void setBuiltins(const StringTable& builtins);

    // Whether a language file is in use.
    bool enabled() const;
    void setEnabled(bool on);

    // Discards the text in memory; with the flag on reads the whole file, and a failed read turns
    // the flag off. Returns whether a file is now in use.
    bool load(const std::string& path);
    // Turns the flag on and loads the file.
    bool useFile(const std::string& path);
    // Back to the built-in texts.
    void useBuiltin();
    // Path given to the last load ("" after useBuiltin).
    std::string path() const;

    // The value of key in [section], or fallback when the flag is off or there is none.
    std::string lookup(std::string_view section, std::string_view key,
                       std::string_view fallback) const;
    // The value of key in [section] when the flag is on and the value is not empty.
    std::optional<std::string> translation(std::string_view section, std::string_view key) const;

    // The [StringTable] text of the id with "\r" and "\n" turned into line breaks, else the
    // built-in text ("" for an unknown id).
    std::string string(int id) const;
    // The built-in text alone.
    std::string builtin(int id) const;

    // The lookup rule on a file's text: the first "[section]" (exact letter case), ending at the
    // next line that begins with "["; then CR LF + key + "="; the value runs to the next CR (a
    // last line without one does not count) and is cut to kMaxValueBytes.
    static std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                                std::string_view key);
    // Reads a whole regular file of at most kMaxFileBytes.
    static bool readWholeFile(const std::string& path, std::string& text);
    // A language file's bytes as UTF-8, the form every text takes on its way to the screen: a
    // file beginning with the UTF-8 byte order mark is UTF-8; one that names its code page
    // ([Information] CodePage=936, or a character set name such as GBK) is converted from it;
    // otherwise well-formed UTF-8 stays as it is and anything else is read as Windows-1252,
    // the code page of most older language files.
    static std::string decodeFile(std::string raw);
    // Reads and decodes a language file.
    static bool readLanguageFile(const std::string& path, std::string& text);
    // Turns the backslash pairs "\r" and "\n" into CR and LF.
    static std::string expandLineBreaks(std::string_view value);
    // Turns the backslash pair "\t" into a tab.
    static std::string expandTabs(std::string_view value);

  private:
    const StringTable* builtins_;
    mutable std::shared_mutex mutex_;
    bool enabled_ = false;
    std::string path_;
    std::string text_;
};

// The language used by the whole program.
Language& currentLanguage();

// currentLanguage().string(id): the text every message, label and status text is shown with.
std::string str(int id);

// A message box showing str(id) under the program's title; returns the answer.
int messageBox(IDialogs& dialogs, int id, int style);

// The file-dialog filters of a filter string: "Name|*.a;*.b|Other|*.*||" gives the filter "Name"
// with the patterns "*.a" and "*.b", then "Other" with "*.*". A name without patterns is dropped.
std::vector<FileFilter> fileFilters(std::string_view filterText);

}  // namespace velvane
