#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// One entry of a bookmark file: a folder with its children, or a link.
struct BookmarkNode {
    enum class Kind { Folder, Link };
    Kind kind = Kind::Folder;
    std::string title;
    std::string url;
    std::vector<BookmarkNode> children;

    bool operator==(const BookmarkNode&) const = default;
};

// The bookmark file desktop browsers exchange: an HTML list of "<DT><A HREF=...>" links with
// "<DT><H3>" folders, each followed by a nested "<DL>" of its children.
class BookmarkFile {
  public:
    // Folders nested deeper than this are read into their deepest allowed parent.
    static constexpr int kDeepestFolder = 64;

    // The root folder (its title is the file's heading). Reads any text: unknown tags are
    // skipped, unclosed lists end with the file.
    static BookmarkNode parse(std::string_view html);
    static std::string write(const BookmarkNode& root);
};

}  // namespace velvane
