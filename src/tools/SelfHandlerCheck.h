#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// Once this browser can be the desktop's default, the desktop's "other browser" may be this
// browser again: handing it an address would start one process after another. These checks find
// that out before any address is handed over.
class SelfHandlerCheck {
  public:
    // The name of this browser's desktop entry.
    static constexpr std::string_view kDesktopId = "velvane.desktop";

    // Whether the program (a path, or a name already looked up on the search path) is this
    // browser's executable, following symbolic links.
    static bool isThisProgram(const std::string& programPath);
    // The desktop entry the mimeapps.list texts (most important first) name as the default for
    // the type; empty when none does.
    static std::string defaultHandler(const std::vector<std::string>& mimeappsTexts,
                                      std::string_view type);
    // The mimeapps.list files of the user and the system, most important first.
    static std::vector<std::string> mimeappsFiles();
    // Whether the desktop's opener would give an address of this kind to this browser.
    static bool desktopOpensWithThisBrowser(const std::string& address);
};

}  // namespace velvane
