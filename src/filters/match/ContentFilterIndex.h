#pragma once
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
class ContentFilterIndex {
  public:
    ContentFilterIndex();
    ~ContentFilterIndex();
    ContentFilterIndex(ContentFilterIndex&&) noexcept;
    ContentFilterIndex& operator=(ContentFilterIndex&&) noexcept;

    void build(const std::vector<std::string>& filter, const std::vector<std::string>& unfilter);
    // lowercasedAddress: the address already lowercased.
    bool isAdContent(std::string_view lowercasedAddress) const;

  private:
    struct Lists;
    std::unique_ptr<Lists> filter_;
    std::unique_ptr<Lists> unfilter_;
};

}  // namespace velvane
