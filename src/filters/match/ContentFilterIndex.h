#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// The content filter and unfilter lists made fast to ask. An address is ad content when it
// matches the filter list (an exact entry, or a wildcard entry by the content rule) and does not
// match the unfilter list. Entries are trimmed and lowercased when the index is built; the
// address asked about must already be lowercased. Standard C++ only: the web process asks the
// same index.
//
// Answers are exactly those of scanning every entry with the content rule. The speed comes from
// filing each wildcard entry under one token (a run of letters, digits, "%" or non-ASCII bytes)
// that any matching address must hold as a whole token too; an address then tries only the
// entries filed under its own tokens. Entries without such a token are kept in a prefix tree
// (those whose first piece anchors the start), a suffix tree (those whose last piece anchors the
// end) or, failing both, a short list that every address tries.
class ContentFilterIndex {
  public:
    ContentFilterIndex();
    ~ContentFilterIndex();
    ContentFilterIndex(ContentFilterIndex&&) noexcept;
    ContentFilterIndex& operator=(ContentFilterIndex&&) noexcept;

    void build(const std::vector<std::string>& filter, const std::vector<std::string>& unfilter);
    // lowercasedAddress: the address already lowercased.
    bool isAdContent(std::string_view lowercasedAddress) const;
    // Whether the unfilter list holds the address: then no other filter list may take it either.
    bool isUnfiltered(std::string_view lowercasedAddress) const;

    // How the entries of one list were filed (for measurements).
    struct Stats {
        std::size_t exact = 0;
        std::size_t byToken = 0;
        std::size_t byPrefix = 0;
        std::size_t bySuffix = 0;
        std::size_t alwaysTried = 0;
        std::size_t neverMatching = 0;  // "*" alone
    };
    Stats filterStats() const;
    Stats unfilterStats() const;

  private:
    struct Lists;
    std::unique_ptr<Lists> filter_;
    std::unique_ptr<Lists> unfilter_;
};

}  // namespace velvane
