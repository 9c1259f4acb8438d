#pragma once
#include <string>
#include <string_view>

namespace velvane {

// Small address rules that many features share. Every test is an exact byte comparison unless
// said otherwise; none of them touches the outside world.
class AddressFunctions {
  public:
    static bool startsWith(std::string_view text, std::string_view prefix);
    static bool startsWithNoCase(std::string_view text, std::string_view prefix);

    // "C:", "C:\..." or "C:/...": the second character is ":" and the third is missing, "/" or "\".
    static bool isDrivePath(std::string_view text);
    // An absolute POSIX path; it counts as a local path wherever a drive path does.
    static bool isPosixPath(std::string_view text);
    static bool isLocalPath(std::string_view text) {
        return isDrivePath(text) || isPosixPath(text);
    }

    // Begins with one of the usual address prefixes, equals "about:blank", or is a local path.
    static bool isAddressLike(std::string_view text);
    // Contains "javascript:", "vbscript:" or "mailto:" anywhere.
    static bool hasScriptOrMailScheme(std::string_view text);
    // Begins with "javascript:", "vbscript:" or "mailto:".
    static bool beginsWithScriptOrMail(std::string_view text);

    // A single word that is better searched for than opened: no "." or "/" after its first
    // character, no "\" at all, not a network path and not a local path.
    static bool isBareWord(std::string_view text);
    // What goes to the search box rather than to a page: a bare word, or a text with "@" after
    // its first character that is not address-like (an e-mail address, say).
    static bool isSearchText(std::string_view text);

    // The last component carries an extension (its last "." comes after the last "\" and "/"),
    // unless the text ends with ".".
    static bool hasFileExtension(std::string_view text);
    // A local or network folder the desktop's file manager should show rather than a page:
    // no file extension, and a "file:", "\\" or "shell:" address or a local path.
    static bool isLocalFolder(std::string_view text);

    // The address of a built-in error page ("res://...#address") turned back into the address
    // it was shown for; other texts come back unchanged.
    static std::string errorPageTarget(const std::string& text);

    // The address one level up (a folder, or the next domain up), or the input unchanged.
    static std::string parentPage(const std::string& address);
    // Parent pages until nothing changes (at most 100 steps), for address-like texts only.
    static std::string rootPage(const std::string& address);
    // A short name of the site, usable as a folder name: "example" for
    // "http://www.example.com/x", "192.168.0.1" for "http://192.168.0.1/".
    static std::string siteName(const std::string& address);
    // 0 local file, 1 own machine or local network, 2 internet, 3 blank or built-in page.
    static int addressZone(const std::string& address, const std::string& localNetworkPrefix);
    // A bare host such as "example.com" or "example.com.cn" gains "www."; the address comes back
    // trimmed and without line breaks.
    static std::string bareDomain(const std::string& address);
};

}  // namespace velvane
