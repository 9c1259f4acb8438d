// Any bookmark file parses without a crash and within the nesting bound; what it parses writes
// and parses back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "favorites/BookmarkFile.h"

namespace {

int depth(const velvane::BookmarkNode& node) {
    int deepest = 0;
    for (const auto& child : node.children) deepest = std::max(deepest, depth(child));
    return deepest + (node.kind == velvane::BookmarkNode::Kind::Folder ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::BookmarkFile;
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const auto root = BookmarkFile::parse(html);
    if (depth(root) > BookmarkFile::kDeepestFolder + 1) std::abort();
    // The heading is written as a default when the file had none; the entries come back as read.
    if (BookmarkFile::parse(BookmarkFile::write(root)).children != root.children) std::abort();
    return 0;
}
