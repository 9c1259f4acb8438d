// Any suggested name and address give a download name that is safe to create in the download
// folder: not empty, no folder part, no control character, no leading dot. Input: the suggested
// name, NUL, the address.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/DownloadFileName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\0');
    const std::string_view suggested = bytes.substr(0, cut);
    const std::string_view url =
        cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
    const std::string name = velvane::safeDownloadName(suggested, url);
    if (name.empty() || name.front() == '.' || name == "..") std::abort();
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    const std::string path =
        velvane::uniqueDownloadPath("/downloads/", name, [](const std::string&) { return false; });
    if (path != "/downloads/" + name) std::abort();
    return 0;
}
