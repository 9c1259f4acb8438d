/*
 * Reads and writes the LastVisit section, with one state, name and url line per page, numbered
 * from 0 in list order.
 */
#include "windows/VisitFile.h"

#include "app/settings/IniDocument.h"
#include "app/settings/IniFile.h"
#include "windows/SessionFileReader.h"

namespace velvane {

std::vector<PageEntry> VisitFile::read(const std::string& path) {
    const SessionFileReader file(path, kSection);
    std::vector<PageEntry> pages;
    for (int n = 0;; ++n) {
        std::string url = file.value("url", n);
        // Unlike the last-closed list, the url ends the list here; a missing name gives an empty
        // title.
        if (url.empty()) break;
        // A missing state gives Read; a present one goes through iniIntValue with Read as its
        // fallback.
        const std::string* state = file.find("state", n);
        pages.push_back({file.value("name", n), std::move(url),
                         state ? iniIntValue(*state, TabIcon::Read) : TabIcon::Read});
    }
    return pages;
}

bool VisitFile::write(const std::string& path, const std::vector<PageEntry>& pages) {
    std::vector<IniEntry> lines;
    // Three lines per page.
    lines.reserve(pages.size() * 3);
    int n = 0;
    for (const PageEntry& page : pages) {
        const std::string number = std::to_string(n++);
        lines.push_back({"state" + number, std::to_string(page.state)});
        lines.push_back({"name" + number, page.title});
        lines.push_back({"url" + number, page.url});
    }
    return IniFile(path).replaceSection(kSection, lines);
}

}  // namespace velvane
