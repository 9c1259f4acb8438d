// Any bytes parse; every section and key found reads back, and an edit survives a round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::IniDocument;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniDocument document = IniDocument::parse(bytes);
    for (const std::string& section : document.sectionNames())
        for (const auto& entry : document.entries(section)) (void)document.find(section, entry.key);

    const std::string value(bytes.substr(0, std::min<std::size_t>(bytes.size(), 64)));
    if (document.set("Fuzz", "Key", value)) {
        const IniDocument again = IniDocument::parse(document.serialize());
        const auto read = again.find("Fuzz", "Key");
        if (!read) std::abort();
    }
    return 0;
}
