/*
 * Turns the program's arguments into a CommandLine: each argument is tried as a known switch
 * first, then an unmatched "-" argument is recorded as unknown, and the first remaining non-empty
 * argument becomes the file argument. That argument is then resolved against the working folder.
 * The usage and version texts are built from language strings for the switches that ask for them.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/language/Language.h"
#include "app/language/StringIds.h"

#ifndef VELVANE_VERSION
#define VELVANE_VERSION "unknown"
#endif

namespace velvane {
namespace {

namespace fs = std::filesystem;

bool equalsIgnoringCase(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "-Word", "--Word" or "/Word" naming one of the known switches. A path such as "/tmp/page.html"
// is not a switch because no switch name holds a slash.
bool matchSwitch(const std::string& arg, CommandLine& line) {
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) return false;
    if (arg == "-h" || arg == "-?" || arg == "/?") {
        line.help = true;
        return true;
    }
    // "--version" and "/version" both give "version"; a bare "--" gives "-", which matches no
    // name.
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
        {"help", &CommandLine::help},
        {"version", &CommandLine::version},
    };
    for (const auto& k : known) {
        if (equalsIgnoringCase(word, k.name)) {
            // The member pointer sets the matching flag on this line, so each table entry needs
            // only its name and flag.
            line.*k.flag = true;
            return true;
        }
    }
    return false;
}

// "http:", "file:", "about:" ...: letters first, then letters, digits, "+", "-" or ".", then ":".
// One letter before the colon is a drive ("C:\page.htm"), not a scheme.
bool hasScheme(const std::string& text) {
    const std::size_t colon = text.find(':');
    // A colon at index 0 or 1 is rejected, which keeps "C:\page.htm" and ":x" out of the scheme
    // case.
    if (colon == std::string::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

bool isDrivePath(const std::string& text) {
    return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args,
                               const std::string& workingFolder) {
    CommandLine line;
    for (const std::string& arg : args) {
        if (matchSwitch(arg, line)) continue;
        // An unmatched "/" argument such as "/tmp/page.html" skips this branch and can become the
        // file argument; only the first unknown "-" switch is kept.
        if (!arg.empty() && arg[0] == '-') {
            // Never opened as an address: the caller says the switch is unknown.
            if (line.unknownSwitch.empty()) line.unknownSwitch = arg;
            continue;
        }
        // Only the first non-empty address or path is kept; later ones are ignored.
        if (line.fileArgument.empty() && !arg.empty()) line.fileArgument = arg;
    }
    if (!workingFolder.empty())
        line.fileArgument = resolveArgument(line.fileArgument, workingFolder);
    return line;
}

std::string CommandLine::resolveArgument(const std::string& argument,
                                         const std::string& workingFolder) {
    // Absolute paths, URLs and drive paths are returned unchanged.
    if (argument.empty() || workingFolder.empty() || argument[0] == '/' || hasScheme(argument) ||
        isDrivePath(argument))
        return argument;
    const bool explicitlyRelative = argument.rfind("./", 0) == 0 || argument.rfind("../", 0) == 0 ||
                                    argument == "." || argument == "..";
    const fs::path candidate = fs::path(workingFolder) / argument;
    std::error_code error;
    // "example.org" typed as an argument stays an address unless such a file is really there.
    if (!explicitlyRelative && !fs::exists(candidate, error)) return argument;
    // With the working folder "/home/u", "../a.html" gives "/home/a.html".
    return candidate.lexically_normal().string();
}

std::string CommandLine::usage(const std::string& programName) {
    std::string text = str(ids::CommandLineUsage) + str(ids::CommandLineSwitches);
    const std::string marker = "%1";
    // The search resumes after the inserted name, so a program name containing "%1" is not
    // replaced again.
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + programName.size()))
        text.replace(at, marker.size(), programName);
    // The text always ends with a newline; empty text becomes just "\n".
    if (text.empty() || text.back() != '\n') text += '\n';
    return text;
}

std::string CommandLine::versionText() {
    return str(ids::AppTitle) + " " + VELVANE_VERSION + "\n";
}

}  // namespace velvane
