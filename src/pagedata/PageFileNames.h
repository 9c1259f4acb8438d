#pragma once
#include <string>
#include <string_view>

namespace velvane {

// The naming rules of saved pages, texts and images: file-name cleaning, the site folder of an
// address, the page file name from its address or title and never-overwriting target names.
namespace page_names {

// Longest title, in bytes, that names a saved page; a longer one is cut and ends with "_".
inline constexpr std::size_t kMaxTitleBytes = 220;

// Every character a file name may not hold (\ / : * ? " < > | CR LF) becomes "_".
std::string cleanFileName(std::string_view text);
// Whether c is one of the characters cleanFileName replaces.
bool forbiddenInFileName(char c);

// ".gif", ".jpg", ".jpeg", ".bmp", ".ico", ".pcx", ".tif", ".png" or ".wmf", ignoring case.
bool isImageExtension(std::string_view extension);
// The name's text from its last "." is an image extension.
bool isImageName(std::string_view name);

// The folder name of an address's site: the middle label of a three-label host, the last of a
// two-label host, a numeric host whole; cleaned as a file name.
std::string siteFolderName(std::string_view url);

struct PageFileName {
    std::string name;       // without extension
    std::string extension;  // ".htm", ".html", ".shtml" or an image extension
    std::string full() const { return name + extension; }
};

// The name an address gives a page: its last path segment, cut at a query, with the extension
// kept only for web pages and images (".htm" otherwise).
PageFileName nameFromAddress(std::string_view url);
// The address's name, or with byTitle and a title the cleaned title (cut to kMaxTitleBytes
// without splitting a UTF-8 character).
PageFileName pageFileName(std::string_view url, std::string_view title, bool byTitle);
// Whether a title is really an address (the engine shows the address of a page without title).
bool titleLooksLikeAddress(std::string_view title);
// A title as a file name: an address-like title gives its last segment; cleaned and cut.
std::string nameFromTitle(std::string_view title);

// text cut to at most maxBytes without splitting a UTF-8 character.
std::string cutUtf8(std::string_view text, std::size_t maxBytes);

// folder + name + extension, or with "[1]", "[2]", ... before the extension: the first that
// names no existing file. folder ends with "/".
std::string uniquePath(const std::string& folder, const std::string& name,
                       const std::string& extension);
// uniquePath for a whole file path.
std::string uniquePath(const std::string& path);

// "%04d_%02d_%02d": the folder of one day.
std::string dayFolderName(int year, int month, int day);

}  // namespace page_names
}  // namespace velvane
