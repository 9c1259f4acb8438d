#pragma once
#include <map>
#include <optional>
#include <string>

namespace velvane {

class IniFile;

// URL aliases: a short name typed into the address bar stands for an address. Names compare
// exactly, letter case included.
class AliasTable {
  public:
    static constexpr const char* kSection = "Alias";

    // Pairs A0/U0, A1/U1, ... up to the first empty alias or address; a later equal alias
    // replaces an earlier one.
    void load(const IniFile& file);
    // The table as numbered pairs, ended by one empty pair. False when the file could not be
    // written.
    bool save(const IniFile& file) const;

    std::optional<std::string> find(const std::string& alias) const;
    // Adds or replaces; an empty alias or address is not stored.
    bool set(const std::string& alias, const std::string& address);
    void clear() { entries_.clear(); }
    const std::map<std::string, std::string>& entries() const { return entries_; }

  private:
    std::map<std::string, std::string> entries_;
};

}  // namespace velvane
