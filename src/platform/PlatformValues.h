#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velvane {

// Values the system shares with the platform (typed addresses, start page, menu order and the
// like), addressed by a key path and a value name as on the platform they come from.
class IPlatformValues {
  public:
    virtual ~IPlatformValues() = default;
    virtual std::optional<std::string> getString(const std::string& keyPath,
                                                 const std::string& name) const = 0;
    virtual bool setString(const std::string& keyPath, const std::string& name,
                           const std::string& value) = 0;
    virtual std::optional<std::vector<std::uint8_t>> getBinary(const std::string& keyPath,
                                                               const std::string& name) const = 0;
    virtual bool setBinary(const std::string& keyPath, const std::string& name,
                           const std::vector<std::uint8_t>& value) = 0;
    virtual bool deleteValue(const std::string& keyPath, const std::string& name) = 0;
    // Deletes the key with every key below it.
    virtual bool deleteKey(const std::string& keyPath) = 0;
    virtual std::vector<std::string> valueNames(const std::string& keyPath) const = 0;
};

}  // namespace velvane
