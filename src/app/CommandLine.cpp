#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace velvane {
namespace {

bool equalsIgnoringCase(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "-Word" or "/Word" naming one of the known switches. A path such as "/tmp/page.html" is not a
// switch because no switch name holds a slash.
bool matchSwitch(const std::string& arg, CommandLine& line) {
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) return false;
    std::string word = arg.substr(arg.size() > 2 && arg[0] == '-' && arg[1] == '-' ? 2 : 1);
    struct Known {
        const char* name;
        bool CommandLine::*flag;
    };
    static const Known known[] = {
        {"RegServer", &CommandLine::regServer},
        {"UnregServer", &CommandLine::unregServer},
        {"Embedding", &CommandLine::embedding},
        {"Automation", &CommandLine::automation},
        {"exit-after-load", &CommandLine::exitAfterLoad},
    };
    for (const auto& k : known) {
        if (equalsIgnoringCase(word, k.name)) {
            line.*k.flag = true;
            return true;
        }
    }
    return false;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine line;
    for (const std::string& arg : args) {
        if (matchSwitch(arg, line)) continue;
        if (!arg.empty() && arg[0] == '-') continue;  // an option we do not know
        if (line.fileArgument.empty() && !arg.empty()) line.fileArgument = arg;
    }
    return line;
}

}  // namespace velvane
