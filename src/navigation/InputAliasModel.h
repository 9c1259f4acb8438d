#pragma once
#include <string>

#include "app/language/DialogTranslator.h"

namespace velvane {

class Language;

// The "Input URL Alias" dialog without a toolkit: an alias and its address.
class InputAliasModel {
  public:
    static constexpr const char* kSection = "DialogInputAlias";
    static constexpr int kAliasLabelId = 1001;
    static constexpr int kAddressLabelId = 1002;

    InputAliasModel(std::string alias, std::string address)
        : alias(std::move(alias)), address(std::move(address)) {}

    std::string alias;
    std::string address;

    // Both texts, trimmed at their end, are non-empty.
    static bool acceptable(const std::string& alias, const std::string& address);
    bool acceptable() const { return acceptable(alias, address); }

    static TranslatableDialog dialog(const Language& language);
};

}  // namespace velvane
