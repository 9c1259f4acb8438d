/*
 * Holds the popup and content filter lists and an index built from the content lists. Popup checks
 * walk the lists on each call. Content checks go through the index, which is swapped under a mutex
 * and withheld while a dirty flag is set. Every change to the content lists sets the flag first
 * and rebuilds afterwards, so other threads get no match during the change rather than an index
 * built for other lists.
 */
#include "filters/FilterLists.h"

#include <algorithm>

#include "filters/match/ContentRule.h"
#include "filters/match/PopupRule.h"
#include "platform/Guard.h"

namespace velvane {

std::string CFilterLists::normalise(std::string_view address) {
    const bool drivePath = address.size() >= 2 && address[1] == ':';
    const bool posixPath = address.size() >= 2 && address[0] == '/' && address[1] != '/';
    if (!drivePath && !posixPath) return std::string(address);
    std::string path(address);
    std::replace(path.begin(), path.end(), '\\', '/');
    return (drivePath ? "file:///" : "file://") + path;
}

void CFilterLists::assign(FilterListContents lists) {
    popupFilter_ = std::move(lists.popupFilter);
    popupUnfilter_ = std::move(lists.popupUnfilter);
    setContentLists(std::move(lists.contentFilter), std::move(lists.contentUnfilter));
}

void CFilterLists::setPopupLists(std::vector<std::string> filter,
                                 std::vector<std::string> unfilter) {
    popupFilter_ = std::move(filter);
    popupUnfilter_ = std::move(unfilter);
}

void CFilterLists::setContentLists(std::vector<std::string> filter,
                                   std::vector<std::string> unfilter) {
    markContentIndexDirty();
    contentFilter_ = std::move(filter);
    contentUnfilter_ = std::move(unfilter);
    rebuildContentIndex();
}

bool CFilterLists::inPopupList(const std::vector<std::string>& list, std::string_view address) {
    return std::any_of(list.begin(), list.end(), [address](const std::string& entry) {
        // An exact match is tried before the rule.
        return entry == address || matchesPopupRule(entry, address);
    });
}

bool CFilterLists::inPopupFilter(std::string_view address) const {
    return inPopupList(popupFilter_, address);
}

bool CFilterLists::inPopupUnfilter(std::string_view address) const {
    return inPopupList(popupUnfilter_, address);
}

bool CFilterLists::popupFiltered(std::string_view address) const {
    return inPopupFilter(address) && !inPopupUnfilter(address);
}

bool CFilterLists::isAdContent(std::string_view address) const {
    // Any exception in the lookup gives false.
    return guardOr<bool>("CFilterLists::isAdContent", false, [&]() -> bool {
        // The copied pointer keeps this index alive even if a rebuild replaces it in the meantime.
        const std::shared_ptr<const ContentFilterIndex> index = contentIndex();
        return index && index->isAdContent(contentMatchForm(address));
    });
}

bool CFilterLists::addToPopupFilter(std::string_view address) {
    // Only exact duplicates are refused; an entry that matches the address by rule does not stop
    // the add.
    if (std::find(popupFilter_.begin(), popupFilter_.end(), address) != popupFilter_.end())
        return false;
    popupFilter_.emplace_back(address);
    return true;
}

bool CFilterLists::addToContentFilter(std::string_view address) {
    if (std::find(contentFilter_.begin(), contentFilter_.end(), address) != contentFilter_.end())
        return false;
    markContentIndexDirty();
    contentFilter_.emplace_back(address);
    rebuildContentIndex();
    return true;
}

void CFilterLists::rebuildContentIndex() {
    if (!indexDirty_.load()) return;
    {
        std::lock_guard lock(indexMutex_);
        // The old index is dropped before the build, so a failed build leaves no index rather than
        // a stale one.
        index_.reset();
    }
    try {
        auto index = std::make_shared<ContentFilterIndex>();
        index->build(contentFilter_, contentUnfilter_);
        {
            std::lock_guard lock(indexMutex_);
            index_ = std::move(index);
        }
        indexDirty_.store(false);
    } catch (...) {
        Log::warning("CFilterLists::rebuildContentIndex", currentFailure());
        return;
    }
    // Called only after a successful build.
    if (indexRebuilt_) indexRebuilt_();
}

std::shared_ptr<const ContentFilterIndex> CFilterLists::contentIndex() const {
    if (indexDirty_.load()) return nullptr;
    std::lock_guard lock(indexMutex_);
    return index_;
}

void CFilterLists::setContentIndexRebuilt(std::function<void()> listener) {
    indexRebuilt_ = std::move(listener);
}

}  // namespace velvane
