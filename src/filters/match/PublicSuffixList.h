#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velvane {

// The public suffix list ("com", "co.uk", "*.ck", "!www.ck"): where the site a user can register
// ends, so that "a.example.co.uk" and "b.example.co.uk" count as one site and "x.co.uk" as
// another. Read in place from a table of hashed names kept in the compiled filter image.
class PublicSuffixList {
  public:
    // The table for the list's text (the file format of the list: one rule per line, "//"
    // comments). Host names in addresses come punycoded, so the list's non-ASCII rules only
    // apply to hosts written the same way.
    static std::vector<std::uint64_t> buildTable(std::string_view listText);

    PublicSuffixList() = default;
    // table: as built above (a power-of-two size of slots, 0 for a free one).
    explicit PublicSuffixList(std::span<const std::uint64_t> table) : table_(table) {}

    // The registrable part of a lowercased host name: its public suffix and one label more. A
    // host that is a public suffix itself, an IP address or a single label is its own site.
    std::string_view site(std::string_view host) const;

  private:
    // The kinds of rule listed for a name's hash (bits of Normal, Wildcard, Exception).
    unsigned kindsOf(std::uint64_t hash) const;

    std::span<const std::uint64_t> table_;
};

}  // namespace velvane
