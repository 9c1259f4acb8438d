#pragma once
#include <string>

#include "app/settings/IniFile.h"
#include "platform/PlatformValues.h"

namespace velvane {

// The platform-values store on an INI file (User/Platform.ini): one section per key path, one
// key per value name. Strings are stored as they are, binary values as hexadecimal text. Names
// that a plain INI line cannot hold (an empty name, "=", "]", line breaks, outer blanks) are
// escaped as %XX, so every name comes back as it was given. Names compare without regard to
// case, as on the platform the values come from.
class IniPlatformValues : public IPlatformValues {
  public:
    explicit IniPlatformValues(std::string file) : file_(std::move(file)) {}

    std::optional<std::string> getString(const std::string& keyPath,
                                         const std::string& name) const override;
    bool setString(const std::string& keyPath, const std::string& name,
                   const std::string& value) override;
    std::optional<std::vector<std::uint8_t>> getBinary(const std::string& keyPath,
                                                       const std::string& name) const override;
    bool setBinary(const std::string& keyPath, const std::string& name,
                   const std::vector<std::uint8_t>& value) override;
    // True when the value is gone afterwards (also when it never existed).
    bool deleteValue(const std::string& keyPath, const std::string& name) override;
    bool deleteKey(const std::string& keyPath) override;
    std::vector<std::string> valueNames(const std::string& keyPath) const override;

    static std::string encodeName(const std::string& name);
    static std::string decodeName(const std::string& stored);

  private:
    IniFile file_;
};

}  // namespace velvane
