#pragma once
#include <string>
#include <vector>

#include "proxy/ProxyList.h"

namespace velvane {

// Proxy lists as text files, one proxy a line: the address, then fields each starting with one
// of "@" (protocol), "$" (ignored), "&" (status) and "#" (name).
class ProxyTextFile {
  public:
    // The lines of an import into category (cleaned first when asked): an address already
    // there is updated, a new one appended. Lines without an address are skipped.
    static void import(const std::string& text, ProxyCategory& category, bool clean);
    // The export of a category: "address@PROTOCOL#name" lines, separators left out.
    static std::string exportText(const ProxyCategory& category);
};

}  // namespace velvane
