#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"

namespace velvane {

// The function keys that carry quick keys, in the order of their stored index (F2 is 0).
enum class FunctionKey { F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

// The quick keys F2..F12: one string per key (index 0 is F2), held in the settings, and what
// pressing a key does with its string.
class QuickKeys {
  public:
    static constexpr int kCount = 11;
    static constexpr const char* kSection = "Shortcuts";

    // "F2".."F12" for index 0..10.
    static std::string keyName(int index);
    static std::string& string(AppSettings& settings, int index);
    static const std::string& string(const AppSettings& settings, int index);
    static std::array<std::string, kCount> all(const AppSettings& settings);

    // What a key's string asks for.
    struct Plan {
        enum class Kind {
            Nothing,    // exactly "javascript:"
            Script,     // a script address the active page runs
            OpenPages,  // addresses, each in a new page window
        };
        Kind kind = Kind::Nothing;
        std::vector<std::string> addresses;
    };
    static Plan plan(const std::string& quickKey);
};

}  // namespace velvane
