#include "search/SearchEngineList.h"

#include <algorithm>
#include <thread>

#include "app/settings/IniFile.h"
#include "platform/Guard.h"
#include "search/KeywordEncoder.h"
#include "text/TextFunctions.h"

namespace velvane {

SearchEngineList SearchEngineList::read(const std::string& file) {
    SearchEngineList list;
    const IniFile ini(file);
    // The loop has no bound of its own: it ends only at the first index whose name reads empty, so
    // engines after a gap are never read.
    for (int i = 0;; ++i) {
        const std::string number = std::to_string(i);
        SearchEngine engine;
        engine.name = ini.readString(kSection, "N" + number, "", kMaxValueLength);
        if (engine.name.empty()) break;
        engine.urlTemplate = ini.readString(kSection, "S" + number, "", kMaxValueLength);
        // Any non-zero value counts as checked.
        engine.checked = ini.readInt(kSection, "C" + number, 0) != 0;
        engine.icon = ini.readString(kSection, "I" + number, "", kMaxValueLength);
        list.engines_.push_back(std::move(engine));
    }
    return list;
}

bool SearchEngineList::write(const std::string& file) const {
    std::vector<IniEntry> entries;
    for (std::size_t i = 0; i < engines_.size(); ++i) {
        const SearchEngine& engine = engines_[i];
        const std::string number = std::to_string(i);
        entries.push_back({"N" + number, engine.name});
        entries.push_back({"S" + number, engine.urlTemplate});
        // Unchecked engines and empty icons write no key at all, and read's defaults of 0 and the
        // empty string bring them back the same.
        if (engine.checked) entries.push_back({"C" + number, "1"});
        if (!engine.icon.empty()) entries.push_back({"I" + number, engine.icon});
    }
    return IniFile(file).replaceSection(kSection, entries);
}

void SearchEngineList::writeInBackground(const std::string& file) const {
    // The lambda owns its own copy of the list and of the file name, so the detached thread keeps
    // working after this object is gone. The only report of a failed write is the warning log.
    std::thread([copy = *this, file] {
        guard("SearchEngineList::writeInBackground", [&] {
            if (!copy.write(file)) Log::warning("SearchEngineList", "not written: " + file);
        });
    }).detach();
}

int SearchEngineList::iconCount() const {
    return static_cast<int>(std::count_if(engines_.begin(), engines_.end(),
                                          [](const SearchEngine& e) { return !e.icon.empty(); }));
}

const SearchEngine* SearchEngineList::findByName(const std::string& name) const {
    for (const SearchEngine& engine : engines_)
        if (engine.name == name) return &engine;
    return nullptr;
}

std::string SearchEngineList::fillTemplate(const std::string& urlTemplate,
                                           const std::string& keyword,
                                           const std::string& codePage) {
    // %u wins: when a template holds both markers, only the %u ones are replaced and any %s stays
    // as literal text.
    if (urlTemplate.find("%u") != std::string::npos)
        return replaceAll(urlTemplate, "%u", KeywordEncoder::encodeUtf8(keyword));
    return replaceAll(urlTemplate, "%s", KeywordEncoder::encodeSystemCodePage(keyword, codePage));
}

std::vector<std::string> SearchEngineList::resultAddresses(const std::string& urlTemplate,
                                                           const std::string& keyword,
                                                           const std::string& codePage) {
    const std::string whole = trimmed(urlTemplate);
    // A single-piece template always yields exactly one address, however short it is.
    if (whole.find('|') == std::string::npos) return {fillTemplate(whole, keyword, codePage)};
    std::vector<std::string> addresses;
    std::size_t start = 0;
    // The <= lets the loop visit the piece after a trailing bar. Past the last bar, find returns
    // npos, which is clamped to size, so start then moves past the end. For 'a.com/%s|b.com/%u'
    // the pieces are 'a.com/%s' and 'b.com/%u'.
    while (start <= whole.size()) {
        const std::size_t bar = std::min(whole.find('|', start), whole.size());
        const std::string piece = trimmed(whole.substr(start, bar - start));
        // Pieces of 2 characters or fewer are dropped, including the empty ones that doubled bars
        // produce.
        if (piece.size() > 2) addresses.push_back(fillTemplate(piece, keyword, codePage));
        start = bar + 1;
    }
    return addresses;
}

}  // namespace velvane
