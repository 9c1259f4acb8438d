#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// The HTML side of saving a page with its resources: which addresses the page's tags refer to,
// and the page rewritten so that those references point into the resource folder beside it.
namespace whole_content {

// The page address up to and including its last "/".
std::string baseAddress(std::string_view pageUrl);
// The page address up to (not including) its third "/".
std::string siteRoot(std::string_view pageUrl);

// A reference of the page made absolute: kept when it holds ":" or begins with "\\"; "/..."
// from the site root; a leading "../" one folder above the base; "./" and anything else from
// the base.
std::string resolve(std::string_view value, std::string_view base, std::string_view root);

// One tag attribute the scanner found.
struct TagReference {
    std::string tag;        // lower case
    std::string attribute;  // lower case
    std::string value;      // as written
};

// Calls visit for every attribute of the page's tags that names a resource: "src" of "img",
// "input", "script" and "image"; "background" of "body", "table", "tr" and "td"; "href" of
// "link". Comments are skipped.
std::vector<TagReference> scanReferences(std::string_view html);

// The addresses worth keeping beside the page, resolved, each once, in document order: the
// references of scanReferences, "href" of "link" only when it ends with ".css".
std::vector<std::string> resourceAddresses(std::string_view html, std::string_view base,
                                           std::string_view root);

// The file name an address gets in the resource folder: its last "/" segment without query
// or fragment, cleaned; empty when it has none.
std::string resourceFileName(std::string_view address);

// The page rewritten for the saved copy: a first line "<!--Download from <base> -->", then the
// page with every reference whose resolved address is in files replaced by
// folderName + "/" + files[address], in double quotes; LF line ends.
std::string rewrite(std::string_view html, std::string_view base, std::string_view root,
                    const std::map<std::string, std::string>& files, std::string_view folderName);

}  // namespace whole_content
}  // namespace velvane
