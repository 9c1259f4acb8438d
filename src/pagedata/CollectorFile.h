#pragma once
#include <cstddef>
#include <string>

namespace velvane {

// The file that keeps one collector page between runs. A file longer than a page can hold is
// loaded only up to the page's limit; the part that was not loaded stays on disk and is written
// back after the page's text, so that closing the window never cuts a file short.
class CollectorFile {
  public:
    explicit CollectorFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The page text: at most maxCharacters characters of the file, as valid UTF-8. A missing or
    // unreadable file gives an empty page.
    std::string load(std::size_t maxCharacters);
    // Replaces the file by the text, with CR LF line ends, and the part that was not loaded.
    // Nothing is written when the text is the one loaded or last written and the file is there.
    // False when the write failed (the old file is then left whole).
    bool save(const std::string& text);
    // The user emptied the page: its next save drops the part that was not loaded as well.
    void forgetUnloadedPart() { unloadedFrom_ = std::string::npos; }
    bool hasUnloadedPart() const { return unloadedFrom_ != std::string::npos; }

    // Adds bytes at the end of a file, creating it when missing.
    static bool append(const std::string& path, const std::string& bytes);
    // Replaces a file by the text with CR LF line ends.
    static bool writeText(const std::string& path, const std::string& text);

  private:
    std::string unloadedPart() const;

    std::string path_;
    std::size_t unloadedFrom_ = std::string::npos;  // byte offset of what was not loaded
    std::size_t savedHash_ = 0;
    bool savedKnown_ = false;
};

}  // namespace velvane
