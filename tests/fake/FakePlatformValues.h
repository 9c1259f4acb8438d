#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/PlatformValues.h"

namespace velvane {

// An in-memory value store. Key paths and value names compare without regard to case, and "\"
// and "/" both separate keys, as on the platform the values come from. Value names are listed in
// the order they were first written.
class FakePlatformValues : public IPlatformValues {
  public:
    std::optional<std::string> getString(const std::string& keyPath,
                                         const std::string& name) const override;
    bool setString(const std::string& keyPath, const std::string& name,
                   const std::string& value) override;
    std::optional<std::vector<std::uint8_t>> getBinary(const std::string& keyPath,
                                                       const std::string& name) const override;
    bool setBinary(const std::string& keyPath, const std::string& name,
                   const std::vector<std::uint8_t>& value) override;
    bool deleteValue(const std::string& keyPath, const std::string& name) override;
    bool deleteKey(const std::string& keyPath) override;
    std::vector<std::string> valueNames(const std::string& keyPath) const override;

    // Makes every later write and delete fail, as on a store that cannot be written.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool hasKey(const std::string& keyPath) const;

  private:
    using Value = std::variant<std::string, std::vector<std::uint8_t>>;
    struct Entry {
        std::string name;
        Value value;
    };
    using Key = std::vector<Entry>;

    static std::string normalKey(const std::string& keyPath);
    static bool sameName(const std::string& a, const std::string& b);
    const Entry* findEntry(const std::string& keyPath, const std::string& name) const;
    bool store(const std::string& keyPath, const std::string& name, Value value);

    std::map<std::string, Key> keys_;
    bool readOnly_ = false;
};

}  // namespace velvane
