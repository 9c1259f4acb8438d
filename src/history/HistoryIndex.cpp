/*
 * Holds the history pages in memory for the address bar and the side bar. entries_ stores each
 * page with its ASCII-lowered title, and byUrl_ maps every url to its index in entries_; these two
 * must always agree. Removal swaps the last entry into the hole, so indices and order change after
 * any removal. complete ranks prefix and title-word matches by Frecency score, and search returns
 * substring matches with the newest first.
 */
#include "history/HistoryIndex.h"

#include <algorithm>
#include <string_view>

#include "history/Frecency.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// ASCII only; bytes of multibyte UTF-8 characters pass unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// prefix is lower case already.
bool startsWithLower(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

// The part of an address people start typing with: no scheme, no "www.".
std::string_view bareAddress(std::string_view address) {
    const auto scheme = address.find("://");
    if (scheme != std::string_view::npos && scheme > 0 && scheme < 12)
        address.remove_prefix(scheme + 3);
    if (startsWithLower(address, "www.")) address.remove_prefix(4);
    return address;
}

// Bytes of 0x80 and above count as word characters, so a UTF-8 letter before a match keeps it from
// starting a word. Upper case is left out because the text is already lowered.
bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// word is lower case; it must begin a word of lowerText.
bool beginsAWord(std::string_view lowerText, std::string_view word) {
    // Every occurrence is tried. Example: "ar" in "radar art" first appears at 3, after the word
    // character 'd', and then at 6, after a space, so the result is true.
    for (std::size_t at = lowerText.find(word); at != std::string_view::npos;
         at = lowerText.find(word, at + 1)) {
        if (at == 0 || !isWordCharacter(lowerText[at - 1])) return true;
    }
    return false;
}

// Splits on single spaces only and skips empty pieces. Example: "  new  york" gives {"new",
// "york"}; tabs do not split.
std::vector<std::string> wordsOf(const std::string& lowerText) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < lowerText.size()) {
        const std::size_t end = lowerText.find(' ', start);
        const std::size_t stop = end == std::string::npos ? lowerText.size() : end;
        if (stop > start) words.push_back(lowerText.substr(start, stop - start));
        start = stop + 1;
    }
    return words;
}

// Case-insensitive substring test that tries each start offset in turn.
bool containsLower(std::string_view text, std::string_view lowerWord) {
    if (lowerWord.empty()) return true;
    if (text.size() < lowerWord.size()) return false;
    for (std::size_t at = 0; at + lowerWord.size() <= text.size(); ++at)
        if (startsWithLower(text.substr(at), lowerWord)) return true;
    return false;
}

}  // namespace

// try_emplace stores the would-be index entries_.size(). Only when the url is new is a blank page
// with that url appended, so an existing entry keeps its data.
HistoryIndex::Entry& HistoryIndex::entryFor(const std::string& url) {
    const auto [found, added] = byUrl_.try_emplace(url, entries_.size());
    if (added) entries_.push_back({{.url = url}, {}});
    return entries_[found->second];
}

// The map entry is erased before the move. The moved last entry then gets its new index, which
// keeps byUrl_ in step with entries_.
void HistoryIndex::removeAt(std::size_t index) {
    byUrl_.erase(entries_[index].page.url);
    if (index + 1 != entries_.size()) {
        entries_[index] = std::move(entries_.back());
        byUrl_[entries_[index].page.url] = index;
    }
    entries_.pop_back();
}

// Stored counts are added onto any counts already present, so merging the same pages twice adds
// them twice. A title already known is kept.
void HistoryIndex::merge(const std::vector<HistoryPage>& stored) {
    // Room for as many new pages again: the table then rarely grows while the user browses,
    // and each growth rehashes every address on the user-interface thread.
    byUrl_.reserve(2 * (entries_.size() + stored.size()));
    for (const HistoryPage& page : stored) {
        Entry& entry = entryFor(page.url);
        HistoryPage& mine = entry.page;
        mine.visitCount += page.visitCount;
        mine.typedCount += page.typedCount;
        mine.lastVisit = std::max(mine.lastVisit, page.lastVisit);
        if (mine.title.empty() && !page.title.empty()) {
            mine.title = page.title;
            entry.lowerTitle = lowerAscii(page.title);
        }
    }
}

void HistoryIndex::recordVisit(const VisitRecord& visit) {
    Entry& entry = entryFor(visit.url);
    HistoryPage& page = entry.page;
    if (countsAsVisit(visit.transition)) ++page.visitCount;
    if (visit.transition == HistoryTransition::Typed) ++page.typedCount;
    page.lastVisit = std::max(page.lastVisit, visit.time);
    // An empty title in a visit leaves the known title in place.
    if (!visit.title.empty()) {
        page.title = visit.title;
        entry.lowerTitle = lowerAscii(visit.title);
    }
}

// An unknown url is ignored here, unlike recordVisit, which creates the page. An empty title
// clears the known one.
void HistoryIndex::setTitle(const std::string& url, const std::string& title) {
    const auto found = byUrl_.find(url);
    if (found == byUrl_.end()) return;
    Entry& entry = entries_[found->second];
    entry.page.title = title;
    entry.lowerTitle = lowerAscii(title);
}

void HistoryIndex::remove(const std::vector<std::string>& urls) {
    for (const std::string& url : urls)
        if (const auto found = byUrl_.find(url); found != byUrl_.end()) removeAt(found->second);
}

// Walking from the back means removeAt only moves an entry that was already checked into slot i,
// so no entry is skipped.
void HistoryIndex::pruneBefore(std::int64_t time) {
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].page.lastVisit < time) removeAt(i);
}

void HistoryIndex::clear() {
    entries_.clear();
    byUrl_.clear();
}

const HistoryPage* HistoryIndex::find(const std::string& url) const {
    const auto found = byUrl_.find(url);
    return found == byUrl_.end() ? nullptr : &entries_[found->second].page;
}

std::vector<std::string> HistoryIndex::complete(const std::string& typed, std::int64_t now,
                                                std::size_t limit) const {
    std::vector<std::string> found;
    const std::string lowered = lowerAscii(typed);
    const std::vector<std::string> words = wordsOf(lowered);
    if (words.empty() || limit == 0) return found;

    struct Match {
        double score;
        std::int64_t lastVisit;
        std::size_t index;
    };
    std::vector<Match> matches;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        const std::string& url = entry.page.url;
        bool match = startsWithLower(url, lowered) || startsWithLower(bareAddress(url), lowered);
        if (!match && !entry.lowerTitle.empty()) {
            match = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
                return beginsAWord(entry.lowerTitle, word);
            });
        }
        // The comparison is with the typed text as given, not the lowered one, so it is
        // case-sensitive.
        if (match && url != typed)
            matches.push_back({Frecency::score(entry.page, now), entry.page.lastVisit, i});
    }
    auto better = [this](const Match& a, const Match& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.lastVisit != b.lastVisit) return a.lastVisit > b.lastVisit;
        return entries_[a.index].page.url < entries_[b.index].page.url;
    };
    const std::size_t count = std::min(limit, matches.size());
    std::partial_sort(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(count),
                      matches.end(), better);
    for (std::size_t i = 0; i < count; ++i) found.push_back(entries_[matches[i].index].page.url);
    return found;
}

// Each word may occur anywhere in the lowered title or, ignoring case, in the url. Text without
// words matches every page. Results come newest first, with ties ordered by url.
std::vector<HistoryPage> HistoryIndex::search(const std::string& text) const {
    const std::vector<std::string> words = wordsOf(lowerAscii(text));
    std::vector<HistoryPage> found;
    for (const Entry& entry : entries_) {
        const bool match = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return entry.lowerTitle.find(word) != std::string::npos ||
                   containsLower(entry.page.url, word);
        });
        if (match) found.push_back(entry.page);
    }
    std::sort(found.begin(), found.end(), [](const HistoryPage& a, const HistoryPage& b) {
        if (a.lastVisit != b.lastVisit) return a.lastVisit > b.lastVisit;
        return a.url < b.url;
    });
    return found;
}

}  // namespace velvane
