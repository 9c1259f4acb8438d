// Any Proxy.ini reads without a crash; the list writes and reads back the same categories and
// proxies; a proxy text file imports into a category and exports again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "proxy/ProxyList.h"
#include "proxy/ProxyTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::ProxyList;
    const velvane::fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ProxyList list = ProxyList::read(folder.put("Proxy.ini", bytes), "<local>", {});
    list.numberProxyServers();
    const std::string copy = folder.path() + "copy.ini";
    if (!list.write(copy)) std::abort();
    const ProxyList again = ProxyList::read(copy, "<local>", {});
    if (again.categories().size() != list.categories().size()) std::abort();
    for (std::size_t c = 0; c < list.categories().size(); ++c) {
        // A stray CR inside a value is read as it stands and dropped when written.
        auto a = list.categories()[c];
        std::erase(a.name, '\r');
        std::erase(a.bypass, '\r');
        for (auto& proxy : a.proxies) {
            std::erase(proxy.name, '\r');
            std::erase(proxy.address, '\r');
        }
        const auto& b = again.categories()[c];
        if (a.name != b.name || a.bypass != b.bypass || a.proxies.size() != b.proxies.size())
            std::abort();
        for (std::size_t p = 0; p < a.proxies.size(); ++p)
            if (a.proxies[p].address != b.proxies[p].address ||
                a.proxies[p].name != b.proxies[p].name)
                std::abort();
    }

    velvane::ProxyCategory category;
    velvane::ProxyTextFile::import(std::string(bytes), category, false);
    (void)velvane::ProxyTextFile::exportText(category);
    return 0;
}
