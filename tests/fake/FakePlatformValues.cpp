/*
 * Keeps string and binary values in memory under key paths folded by normalKey, so case and
 * separator spelling do not matter, and matches value names through sameName. Both setters go
 * through store, and the read-only flag makes every write and delete return false without touching
 * the map.
 */
#include "fake/FakePlatformValues.h"

#include <algorithm>
#include <cctype>

namespace velvane {

namespace {
// Casts through unsigned char because std::tolower is undefined for negative char values.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

// Example: "Software/Foo\\" becomes "software\\foo": slashes turn into backslashes, letters are
// lowered and trailing separators are dropped, so all these spellings name one key.
std::string FakePlatformValues::normalKey(const std::string& keyPath) {
    std::string key;
    key.reserve(keyPath.size());
    for (char c : keyPath) key += (c == '/') ? '\\' : lower(c);
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return key;
}

// Names of different lengths never match, since the four-iterator std::equal checks the length
// too.
bool FakePlatformValues::sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lower(x) == lower(y); });
}

const FakePlatformValues::Entry* FakePlatformValues::findEntry(const std::string& keyPath,
                                                               const std::string& name) const {
    auto key = keys_.find(normalKey(keyPath));
    if (key == keys_.end()) return nullptr;
    for (const Entry& e : key->second)
        if (sameName(e.name, name)) return &e;
    return nullptr;
}

// An existing name keeps its place and spelling and only takes the new value, so listing order
// stays that of the first write; writing under a missing key creates the key.
bool FakePlatformValues::store(const std::string& keyPath, const std::string& name, Value value) {
    if (readOnly_) return false;
    Key& key = keys_[normalKey(keyPath)];
    for (Entry& e : key) {
        if (sameName(e.name, name)) {
            e.value = std::move(value);
            return true;
        }
    }
    key.push_back(Entry{name, std::move(value)});
    return true;
}

std::optional<std::string> FakePlatformValues::getString(const std::string& keyPath,
                                                         const std::string& name) const {
    const Entry* e = findEntry(keyPath, name);
    if (!e) return std::nullopt;
    // A value stored as binary reads as absent here, just as a missing one does.
    if (const auto* s = std::get_if<std::string>(&e->value)) return *s;
    return std::nullopt;
}

bool FakePlatformValues::setString(const std::string& keyPath, const std::string& name,
                                   const std::string& value) {
    return store(keyPath, name, value);
}

std::optional<std::vector<std::uint8_t>> FakePlatformValues::getBinary(
    const std::string& keyPath, const std::string& name) const {
    const Entry* e = findEntry(keyPath, name);
    if (!e) return std::nullopt;
    if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&e->value)) return *b;
    return std::nullopt;
}

bool FakePlatformValues::setBinary(const std::string& keyPath, const std::string& name,
                                   const std::vector<std::uint8_t>& value) {
    return store(keyPath, name, value);
}

bool FakePlatformValues::deleteValue(const std::string& keyPath, const std::string& name) {
    if (readOnly_) return false;
    auto key = keys_.find(normalKey(keyPath));
    if (key == keys_.end()) return false;
    // False when the key exists but holds no value of that name.
    return std::erase_if(key->second, [&](const Entry& e) { return sameName(e.name, name); }) > 0;
}

bool FakePlatformValues::deleteKey(const std::string& keyPath) {
    if (readOnly_) return false;
    const std::string key = normalKey(keyPath);
    // The trailing separator keeps a sibling such as "a\\bc" from being removed along with "a\\b".
    const std::string below = key + '\\';
    return std::erase_if(keys_, [&](const auto& k) {
               return k.first == key || k.first.compare(0, below.size(), below) == 0;
           }) > 0;
}

std::vector<std::string> FakePlatformValues::valueNames(const std::string& keyPath) const {
    std::vector<std::string> names;
    auto key = keys_.find(normalKey(keyPath));
    if (key == keys_.end()) return names;
    for (const Entry& e : key->second) names.push_back(e.name);
    return names;
}

bool FakePlatformValues::hasKey(const std::string& keyPath) const {
    return keys_.count(normalKey(keyPath)) > 0;
}

}  // namespace velvane
