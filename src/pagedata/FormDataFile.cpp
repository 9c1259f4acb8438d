/*
 * Stores form entries in an INI file whose section names come from page addresses and whose keys
 * come from element names, so both are escaped before use. save() and write() go through IniFile
 * and then narrow the file's permissions to its owner. removeAll() deletes the file itself.
 */
#include "pagedata/FormDataFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "navigation/AddressFunctions.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

void escapeInto(std::string& out, char c) {
    out += '%';
    appendHex(out, static_cast<unsigned char>(c));
}

// Blanks at either end of a name would be trimmed away when the file is read again.
bool isOuterBlank(std::string_view name, std::size_t i) {
    // A blank counts as outer when no non-blank comes before it or none comes after it. In " a b "
    // only the first and last blanks are escaped, and an all-blank name is escaped whole.
    return (name[i] == ' ' || name[i] == '\t') &&
           (name.find_first_not_of(" \t") > i || name.find_last_not_of(" \t") < i);
}

}  // namespace

std::string FormDataFile::sectionFor(std::string_view address) {
    std::string section;
    section.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (c == ']' || c == '\r' || c == '\n' || isOuterBlank(address, i))
            escapeInto(section, c);
        else
            section += c;
    }
    return section;
}

std::string FormDataFile::keyFor(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // "[" and ";" are escaped only as the first character written, where they would start a
        // section or a comment line.
        if (c == '=' || c == '\r' || c == '\n' || (key.empty() && (c == '[' || c == ';')) ||
            isOuterBlank(name, i))
            escapeInto(key, c);
        else
            key += c;
    }
    return key;
}

bool FormDataFile::save(std::string_view section, const std::vector<IniEntry>& entries,
                        bool replace) const {
    const bool written = file_.edit([&](IniDocument& doc) {
        // Removing and setting inside one edit callback makes them a single write of the file.
        if (replace) doc.removeSection(section);
        for (const IniEntry& entry : entries) doc.set(section, keyFor(entry.key), entry.value);
    });
    return written && restrictToOwner();
}

std::optional<std::string> FormDataFile::entryFor(std::string_view address) const {
    const std::string own = sectionFor(address);
    if (!file_.readSection(own).empty()) return own;
    // The root is taken from the escaped section name. An empty root skips the scan and goes
    // straight to General.
    const std::string root = lowerAscii(AddressFunctions::rootPage(own));
    for (const std::string& name : file_.sectionNames())
        if (!root.empty() && lowerAscii(AddressFunctions::rootPage(name)) == root &&
            !file_.readSection(name).empty())
            return name;
    if (!file_.readSection(kGeneral).empty()) return std::string(kGeneral);
    return std::nullopt;
}

bool FormDataFile::write(std::string_view section, std::string_view key,
                         std::string_view value) const {
    return file_.writeString(section, key, value) && restrictToOwner();
}

bool FormDataFile::removeAll() const {
    // A file that was already missing counts as removed.
    return std::remove(file_.path().c_str()) == 0 || errno == ENOENT;
}

bool FormDataFile::restrictToOwner() const {
    // Files written elsewhere may have come with wider bits.
    return ::chmod(file_.path().c_str(), S_IRUSR | S_IWUSR) == 0;
}

}  // namespace velvane
