/*
 * Splits a parameter text into words with a scanner that builds one word at a time. inWord records
 * that a word has started, so a quoted empty string like "" still yields an empty word. Blanks
 * only end a word that has started.
 */
#include "tools/ShellWords.h"

namespace velvane {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::optional<std::vector<std::string>> splitShellWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (isBlank(c)) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
        } else if (c == '#' && !inWord) {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '\'') {
            // Single quotes take everything up to the next single quote literally, backslashes
            // included.
            const auto end = text.find('\'', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            word.append(text.substr(i + 1, end - i - 1));
            inWord = true;
            i = end + 1;
        } else if (c == '"') {
            inWord = true;
            ++i;
            for (;;) {
                if (i >= n) return std::nullopt;
                const char d = text[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                // Inside double quotes a backslash before any other character is kept, so "a\n"
                // stays a, backslash, n; a backslash-newline pair disappears.
                if (d == '\\' && i + 1 < n) {
                    const char next = text[i + 1];
                    if (next == '"' || next == '\\' || next == '$' || next == '`') {
                        word += next;
                        i += 2;
                        continue;
                    }
                    if (next == '\n') {
                        i += 2;
                        continue;
                    }
                }
                word += d;
                ++i;
            }
        } else if (c == '\\') {
            // A lone trailing backslash has nothing to escape and fails the whole split.
            if (i + 1 >= n) return std::nullopt;
            // A backslash before a line break joins the lines.
            if (text[i + 1] != '\n') {
                word += text[i + 1];
                inWord = true;
            }
            i += 2;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    // Example: a "b c" 'd'e gives the words a, b c and de.
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace velvane
