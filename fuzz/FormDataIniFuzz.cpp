// Any FormData.ini reads without a crash, and names that come from pages can never make a section
// or a key of their own: a saved entry under any page address and element name reads back as it
// was given. Input: the file, NUL, a page address, NUL, an element name, NUL, a value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "app/settings/IniDocument.h"
#include "pagedata/FormDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::FormDataFile;
    const velvane::fuzz::ScratchFolder folder;
    auto pieces = velvane::fuzz::splitInput(
        std::string_view(reinterpret_cast<const char*>(data), size), '\0');
    pieces.resize(4);
    const FormDataFile file(folder.put("FormData.ini", pieces[0]));
    for (const std::string& section : file.sections()) (void)file.entries(section);
    (void)file.entryFor(pieces[1]);

    const std::string section = FormDataFile::sectionFor(pieces[1]);
    const std::string key = FormDataFile::keyFor(pieces[2]);
    if (section.find_first_of("]\r\n") != std::string::npos) std::abort();
    if (key.find_first_of("=\r\n") != std::string::npos) std::abort();
    std::string value(pieces[3]);
    if (value.find_first_of("\r\n") != std::string::npos || key.empty() || section.empty())
        return 0;
    if (!file.save(section, {{key, value}}, true)) return 0;
    const auto read = file.value(section, key);
    if (!read || *read != value) std::abort();
    return 0;
}
