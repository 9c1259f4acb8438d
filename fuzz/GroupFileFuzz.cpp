// Any group file lists, opens and rewrites without a crash; a rewrite keeps the listed members.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "windows/GroupFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::GroupFile;
    const velvane::fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const GroupFile group(folder.put("fuzz.cgp", bytes));
    const auto listed = group.listMembers();
    const auto menu = group.menuMembers();
    const auto opening = group.openingMembers();
    if (menu.size() > listed.size()) std::abort();
    for (const auto& member : listed)
        if (member.name.size() > GroupFile::kMaxValue || member.url.size() > GroupFile::kMaxValue)
            std::abort();

    const GroupFile copy(folder.path() + "copy.cgp");
    if (!copy.rewrite(listed)) std::abort();
    // A stray CR inside a value is read as it stands and dropped when written, so that it can
    // never break the line.
    auto expected = listed;
    for (auto& member : expected) {
        std::erase(member.name, '\r');
        std::erase(member.url, '\r');
    }
    if (copy.listMembers() != expected) std::abort();
    (void)copy.add({"fuzz", "http://fuzz.test/"});
    return 0;
}
