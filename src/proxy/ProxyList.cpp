/*
 * Reads and writes the proxy categories of an INI file and answers lookups over them. read walks
 * numbered sections and keys up to the first gap, then adds any missing role category. write
 * rebuilds the whole document from categories_. Menu numbers live in the entries themselves, so
 * proxyServerNumbered gives meaningful results only after numberProxyServers has run.
 */
#include "proxy/ProxyList.h"

#include <algorithm>

#include "app/settings/IniDocument.h"
#include "app/settings/IniFile.h"

namespace velvane {
namespace {

// Section 0 is "Proxy" and section 3 is "Proxy3"; read and write share this naming, so the
// numbering survives a write and a later read.
std::string sectionOf(std::size_t k) {
    return k == 0 ? std::string("Proxy") : "Proxy" + std::to_string(k);
}

// The pointer returned points into the vector, so a later push_back that grows the vector can move
// the category it points to.
template <class List, class Test>
auto* firstOf(List& categories, Test test) {
    auto found = std::find_if(categories.begin(), categories.end(), test);
    return found == categories.end() ? nullptr : &*found;
}

}  // namespace

ProxyList ProxyList::read(const std::string& file, const std::string& defaultBypass,
                          const ProxyCategoryNames& names) {
    ProxyList list;
    const IniFile ini(file);
    // There is no upper bound: reading stops at the first section with an empty CategoryName, so
    // if Proxy2 is missing, Proxy3 and every later section are not read.
    for (std::size_t k = 0;; ++k) {
        const std::string section = sectionOf(k);
        ProxyCategory category;
        category.name = ini.readString(section, "CategoryName", "", kMaxValueLength);
        if (category.name.empty()) break;
        category.bypass = ini.readString(section, "ProxyByPass", defaultBypass, kMaxValueLength);
        category.proxyType = ini.readInt(section, "ProxyType", 0);
        category.translation = ini.readInt(section, "Translation", 0);
        // Proxies are numbered from 1 in the file, and the first empty proxy<n> likewise ends the
        // category.
        for (int n = 1;; ++n) {
            const std::string number = std::to_string(n);
            ProxyEntry proxy;
            proxy.address = ini.readString(section, "proxy" + number, "", kMaxValueLength);
            if (proxy.address.empty()) break;
            // A missing speed reads as 3; a stored 9 becomes 5 and -2 becomes 0.
            proxy.speed = std::clamp(ini.readInt(section, "speed" + number, 3), 0, 5);
            proxy.name = ini.readString(section, "alias" + number, "", kMaxValueLength);
            category.proxies.push_back(std::move(proxy));
        }
        list.categories_.push_back(std::move(category));
    }
    // This runs after reading, so a file with no web or translation category still ends up with
    // both roles.
    list.addMissingRoles(names);
    return list;
}

bool ProxyList::write(const std::string& file) const {
    return IniFile(file).edit([this](IniDocument& document) {
        // Starting from an empty parse drops every section, including those beyond the current
        // category count, so a deleted category does not remain in the file.
        document = IniDocument::parse("");
        for (std::size_t k = 0; k < categories_.size(); ++k) {
            const ProxyCategory& category = categories_[k];
            std::vector<IniEntry> entries;
            // Keys are renumbered from 1 by position, so gaps in the original numbering are
            // closed.
            for (std::size_t n = 0; n < category.proxies.size(); ++n) {
                const std::string number = std::to_string(n + 1);
                const ProxyEntry& proxy = category.proxies[n];
                entries.push_back({"proxy" + number, proxy.address});
                entries.push_back({"speed" + number, std::to_string(proxy.speed)});
                entries.push_back({"alias" + number, proxy.name});
            }
            entries.push_back({"CategoryName", category.name});
            entries.push_back({"ProxyByPass", category.bypass});
            entries.push_back({"ProxyType", std::to_string(category.proxyType)});
            entries.push_back({"Translation", std::to_string(category.translation)});
            document.replaceSection(sectionOf(k), entries);
        }
    });
}

ProxyCategory* ProxyList::webCategory() {
    return firstOf(categories_, [](const ProxyCategory& c) { return c.isWebProxy(); });
}
const ProxyCategory* ProxyList::webCategory() const {
    return firstOf(categories_, [](const ProxyCategory& c) { return c.isWebProxy(); });
}
ProxyCategory* ProxyList::translationCategory() {
    return firstOf(categories_, [](const ProxyCategory& c) { return c.isTranslation(); });
}
const ProxyCategory* ProxyList::translationCategory() const {
    return firstOf(categories_, [](const ProxyCategory& c) { return c.isTranslation(); });
}
ProxyCategory* ProxyList::firstProxyServerCategory() {
    return firstOf(categories_, [](const ProxyCategory& c) { return c.isProxyServer(); });
}

void ProxyList::addMissingRoles(const ProxyCategoryNames& names) {
    // The aggregate order is name, proxyType, translation, bypass, proxies: the web category gets
    // type 1, the translation category gets translation 1, and the proxy server category gets
    // bypass "<local>".
    if (!webCategory()) categories_.push_back({names.webProxy, 1, 0, "", {}});
    if (!translationCategory()) categories_.push_back({names.translation, 1, 1, "", {}});
    if (!firstProxyServerCategory())
        categories_.push_back({names.proxyServer, 0, 0, "<local>", {}});
}

// Separators get -1, and entries of other categories are left unchanged. Two server categories
// with 3 and 2 non-separator entries get numbers 0–2 and 3–4, and the call returns 5.
int ProxyList::numberProxyServers() {
    int n = 0;
    for (ProxyCategory& category : categories_) {
        if (!category.isProxyServer()) continue;
        for (ProxyEntry& proxy : category.proxies) proxy.menuNumber = proxy.separator() ? -1 : n++;
    }
    return n;
}

const ProxyEntry* ProxyList::proxyServerNumbered(int n, const ProxyCategory** owner) const {
    for (const ProxyCategory& category : categories_) {
        if (!category.isProxyServer()) continue;
        for (const ProxyEntry& proxy : category.proxies) {
            // The match relies on menuNumber values from the last numberProxyServers call; entries
            // added after that call still hold -1.
            if (proxy.menuNumber != n || proxy.separator()) continue;
            if (owner) *owner = &category;
            return &proxy;
        }
    }
    return nullptr;
}

// Searches web and translation categories too and returns the first exact match, so "H:80" does
// not match "h:80".
const ProxyEntry* ProxyList::findByAddress(const std::string& address) const {
    for (const ProxyCategory& category : categories_)
        for (const ProxyEntry& proxy : category.proxies)
            if (proxy.address == address) return &proxy;
    return nullptr;
}

bool ProxyList::addFromPage(const std::string& address, const std::string& name, int speed,
                            int list) {
    // Any list value other than 1 or 2 has no target, and the call returns false.
    ProxyCategory* target = list == 1   ? firstProxyServerCategory()
                            : list == 2 ? webCategory()
                                        : nullptr;
    if (!target || address.empty()) return false;
    // Duplicates are checked only within the target category.
    for (const ProxyEntry& proxy : target->proxies)
        if (proxy.address == address) return false;
    // An empty name makes the address the display name; a name that begins with "--" would turn
    // the entry into a separator.
    target->proxies.push_back({name.empty() ? address : name, address, std::clamp(speed, 0, 5)});
    return true;
}

}  // namespace velvane
