#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "filters/FilterListFile.h"
#include "filters/match/ContentFilterIndex.h"

namespace velvane {

// The four ad filter lists of the main frame and the content filter index built from the two
// content lists. An address is filtered when it matches a filter list and not the matching
// unfilter list. The lists are changed on the user-interface thread; isAdContent() and
// contentIndex() may be called from any thread.
class CFilterLists {
  public:
    CFilterLists() = default;
    CFilterLists(const CFilterLists&) = delete;
    CFilterLists& operator=(const CFilterLists&) = delete;

    // A drive path ("C:\dir\page.htm") or an absolute POSIX path becomes a file:/// address
    // with forward slashes; any other address is returned unchanged.
    static std::string normalise(std::string_view address);

    // Takes all four lists (after loading Filter.ini) and rebuilds the content index.
    void assign(FilterListContents lists);
    // What the option pages store on confirmation; the content lists also rebuild the index.
    void setPopupLists(std::vector<std::string> filter, std::vector<std::string> unfilter);
    void setContentLists(std::vector<std::string> filter, std::vector<std::string> unfilter);

    const std::vector<std::string>& popupFilter() const { return popupFilter_; }
    const std::vector<std::string>& popupUnfilter() const { return popupUnfilter_; }
    const std::vector<std::string>& contentFilter() const { return contentFilter_; }
    const std::vector<std::string>& contentUnfilter() const { return contentUnfilter_; }

    // Equal to an entry (case-sensitive) or matching one by the popup rule.
    bool inPopupFilter(std::string_view address) const;
    bool inPopupUnfilter(std::string_view address) const;
    bool popupFiltered(std::string_view address) const;

    // The address lowercased and asked of the index; no match while the index is being rebuilt
    // or when anything fails.
    bool isAdContent(std::string_view address) const;

    // Appends the address unless an entry equals it; true when it was added. Saving the lists
    // is the caller's business (the popup add only asks for a settings save).
    bool addToPopupFilter(std::string_view address);
    // The same for the content filter list, then the index is rebuilt.
    bool addToContentFilter(std::string_view address);

    bool contentIndexDirty() const { return indexDirty_.load(); }
    void markContentIndexDirty() { indexDirty_.store(true); }
    // Rebuilds the index from the content lists when it is dirty; the flag stays set when the
    // build fails, so that nothing is filtered by a stale or half-built index.
    void rebuildContentIndex();
    // The current index to ask from elsewhere; none while it is dirty.
    std::shared_ptr<const ContentFilterIndex> contentIndex() const;
    // Called on the user-interface thread after every rebuild (the web processes get the new
    // content lists from here).
    void setContentIndexRebuilt(std::function<void()> listener);

  private:
    static bool inPopupList(const std::vector<std::string>& list, std::string_view address);

    std::vector<std::string> popupFilter_;
    std::vector<std::string> popupUnfilter_;
    std::vector<std::string> contentFilter_;
    std::vector<std::string> contentUnfilter_;

    std::atomic<bool> indexDirty_{true};
    mutable std::mutex indexMutex_;
    std::shared_ptr<const ContentFilterIndex> index_;
    std::function<void()> indexRebuilt_;
};

}  // namespace velvane
