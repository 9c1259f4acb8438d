#pragma once
#include <string>
#include <vector>

namespace velvane {

class IPlatformValues;

// The addresses typed into the address bar, newest first. The list grows freely while the
// program runs; the store keeps the first 24 as "url1", "url2", ...
class TypedAddressList {
  public:
    static constexpr const char* kKeyPath = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
    static constexpr int kSavedCount = 24;

    // The stored values url1, url2, ... up to the first missing one; empty values are skipped.
    static std::vector<std::string> readStore(const IPlatformValues& store);

    void load(const IPlatformValues& store) { entries_ = readStore(store); }
    // Replaces the store with the first 24 non-empty entries, numbered without gaps. A store
    // that cannot be written is left as it is.
    void save(IPlatformValues& store) const;
    // Empties the list and deletes the stored values.
    void clean(IPlatformValues& store);

    // A typed address: added in front unless the list has it already, with or without a
    // trailing "/" (letter case ignored). True when it was added.
    bool addTyped(const std::string& listForm);
    void replace(std::vector<std::string> entries) { entries_ = std::move(entries); }
    // Removes entry index; returns the index to highlight next (-1 when the list is empty).
    int remove(int index);

    const std::vector<std::string>& entries() const { return entries_; }

  private:
    bool contains(const std::string& text) const;

    std::vector<std::string> entries_;
};

}  // namespace velvane
