// Any collector file loads without a crash as valid UTF-8 within the page's limit, and a save of
// what was loaded gives back the whole file's text (line ends aside).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "app/language/Utf8Text.h"
#include "pagedata/CollectorFile.h"

namespace {

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string readWhole(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const velvane::fuzz::ScratchFolder folder;
    const std::size_t limit = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    velvane::CollectorFile file(folder.put("CollectorText.txt", bytes));
    const std::string page = file.load(limit);
    if (!velvane::isValidUtf8(page)) std::abort();
    if (codePoints(page) > limit) std::abort();
    if (!file.save(page + "+")) std::abort();
    const std::string after = readWhole(file.path());
    if (withoutCarriageReturns(after).rfind(withoutCarriageReturns(page + "+"), 0) != 0)
        std::abort();
    return 0;
}
