// Checks the files laid beside the executable: the default data files copied into the User
// folder at first start, the pages and sound of the Resource folder, and the default skin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velvane {
namespace {

// Both paths are built from VELVANE_SOURCE_DIR, which the build must define. Each ends in a slash,
// so file names are simply appended.
const std::string kResourceFolder = std::string(VELVANE_SOURCE_DIR) + "/resources/Resource/";
const std::string kSkinFolder = std::string(VELVANE_SOURCE_DIR) + "/resources/skin/default/";

// Reads the whole file as raw bytes, and binary mode keeps CR LF pairs intact for the line-end
// checks. A missing or unreadable file gives an empty string, which callers treat as missing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips only spaces and tabs from both ends, so "  x =1\t" becomes "x =1". An all-blank line
// gives "".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Lines ended by LF or CR LF, as the program's INI reader takes them.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    // A final line end adds no empty last line, so "a\r\nb\r\n" gives {"a","b"}. An empty line in
    // the middle stays: "a\n\nb" gives {"a","","b"}. Text without a final line end still yields
    // its last line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Only a CR right before the LF is dropped; a CR anywhere else stays in the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
        start = end + 1;
    }
    return result;
}

// A strict little reader: names compared without case, ';' starts a comment line, anything
// else that is neither a section header nor key=value is reported as a problem.
class StrictIni {
  public:
    // Parses in one pass and collects every problem rather than stopping, so one run reports all
    // bad lines with their 1-based numbers. Lines whose first non-blank character is ';' are
    // skipped.
    explicit StrictIni(const std::string& text) {
        std::string section;
        int number = 0;
        for (const std::string& raw : lines(text)) {
            ++number;
            const std::string line = trimmed(raw);
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                // "[]" is too short and "[abc" lacks its closing bracket; both are reported. The
                // current section is left unchanged, so the keys that follow land in the previous
                // section.
                if (line.back() != ']' || line.size() < 3) {
                    problems.push_back("line " + std::to_string(number) + ": bad section");
                    continue;
                }
                // Section names are stored lower-cased, so [Settings] and [SETTINGS] are the same
                // section and the second is reported as a duplicate.
                section = lower(line.substr(1, line.size() - 2));
                if (!sections_.emplace(section, std::map<std::string, std::string>()).second)
                    problems.push_back("line " + std::to_string(number) + ": section twice");
                continue;
            }
            // A line without '=' gets an empty key and is reported. Keys before the first section
            // header are reported too, because section is still empty then.
            const auto equals = line.find('=');
            const std::string key =
                equals == std::string::npos ? "" : trimmed(line.substr(0, equals));
            if (section.empty() || key.empty()) {
                problems.push_back("line " + std::to_string(number) + ": not key=value");
                continue;
            }
            // Keys are stored lower-cased and values trimmed. A repeated key keeps its first value
            // and is reported.
            if (!sections_[section].emplace(lower(key), trimmed(line.substr(equals + 1))).second)
                problems.push_back("line " + std::to_string(number) + ": key twice");
        }
    }

    bool hasSection(const std::string& section) const { return sections_.count(lower(section)); }

    // Both lookups ignore case because stored and requested names are lower-cased. A missing
    // section or key gives nullopt, while a key with nothing after '=' gives an empty string.
    std::optional<std::string> get(const std::string& section, const std::string& key) const {
        const auto s = sections_.find(lower(section));
        if (s == sections_.end()) return std::nullopt;
        const auto k = s->second.find(lower(key));
        if (k == s->second.end()) return std::nullopt;
        return k->second;
    }

    // Missing and empty values both give the fallback. Any other value goes through std::stoi,
    // which reads a leading number ("12abc" gives 12) and throws on text without one, failing the
    // test.
    int getInt(const std::string& section, const std::string& key, int fallback) const {
        const auto value = get(section, key);
        return value && !value->empty() ? std::stoi(*value) : fallback;
    }

    // Values of prefix+start, prefix+start+1, ... up to the first missing or empty one, the
    // way the program's readers walk numbered lists.
    std::vector<std::string> list(const std::string& section, const std::string& prefix,
                                  int start) const {
        std::vector<std::string> values;
        // With N0=a, N1=b, N2= and N3=c, list(section, "N", 0) returns {"a","b"}; the empty N2
        // ends the walk, so c is never reached.
        for (int n = start;; ++n) {
            const auto value = get(section, prefix + std::to_string(n));
            if (!value || value->empty()) return values;
            values.push_back(*value);
        }
    }

    // Counts every key of the section whatever its name, so a test can compare it with the length
    // of a numbered list.
    std::size_t keyCount(const std::string& section) const {
        const auto s = sections_.find(lower(section));
        return s == sections_.end() ? 0 : s->second.size();
    }

    std::vector<std::string> problems;

  private:
    // Maps section name to key to value, with both names lower-cased.
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

// Uses EXPECT rather than ASSERT because ASSERT cannot return from a function that returns a
// value. A missing file therefore still yields an empty reader, and later lookups fail their own
// checks.
StrictIni defaultIni(const std::string& name) {
    const std::string text = readFile(kResourceFolder + name);
    EXPECT_FALSE(text.empty()) << name;
    StrictIni ini(text);
    EXPECT_TRUE(ini.problems.empty()) << name << ": " << ini.problems.front();
    return ini;
}

// ---- text files -------------------------------------------------------------------------

TEST(ResourceFilesTest, TextFilesExistWithCrLfLineEnds) {
    const char* files[] = {
        "VelvaneBrowser.ini.default",
        "SearchEngine.ini.default",
        "Filter.ini.default",
        "DownManager.ini.default",
        "CollectorScript.txt.default",
        "Proxy.ini.default",
        "KillFlying.htm",
        "resource.htm",
        "error.htm",
        "home.htm",
    };
    for (const char* name : files) {
        const std::string text = readFile(kResourceFolder + name);
        ASSERT_FALSE(text.empty()) << name << " is missing or empty";
        // Every LF must follow a CR and every CR must come before an LF. ASSERT stops at the first
        // bad byte, so a broken file reports one position.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool lineFeedAfterReturn = i > 0 && text[i - 1] == '\r';
            const bool returnBeforeLineFeed = i + 1 < text.size() && text[i + 1] == '\n';
            if (text[i] == '\n') {
                ASSERT_TRUE(lineFeedAfterReturn) << name << ": bare line feed at " << i;
            }
            if (text[i] == '\r') {
                ASSERT_TRUE(returnBeforeLineFeed) << name << ": bare return at " << i;
            }
        }
        // The non-empty assertion above has already run; the file's last two bytes must be CR LF.
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name << " lacks a final line end";
    }
}

TEST(ResourceFilesTest, IniDefaultsParseWithTheirSections) {
    // Lists each default file with the sections the program expects in it; section names are
    // matched without case.
    const std::map<std::string, std::vector<std::string>> required = {
        {"VelvaneBrowser.ini.default", {"Settings", "MouseGesture"}},
        {"SearchEngine.ini.default", {"SearchEngine"}},
        {"Filter.ini.default", {"PopFilter", "PopUnFilter", "UrlFilter", "UrlUnFilter"}},
        {"DownManager.ini.default", {"DownManager"}},
        {"Proxy.ini.default", {"Proxy"}},
    };
    for (const auto& [name, sections] : required) {
        const StrictIni ini = defaultIni(name);
        for (const std::string& section : sections)
            EXPECT_TRUE(ini.hasSection(section)) << name << " lacks [" << section << "]";
    }
}

TEST(ResourceFilesTest, MainSettingsAskForTheLanguageAndHoldAValidGestureList) {
    const StrictIni ini = defaultIni("VelvaneBrowser.ini.default");
    // A set language key would skip the language question of the first start.
    EXPECT_FALSE(ini.get("Settings", "UseLngFile"));
    EXPECT_FALSE(ini.get("Settings", "LngFile"));
    // Nothing that switches on a proxy before the user picks one.
    EXPECT_EQ(ini.getInt("Settings", "EnableProxy", 0), 0);

    // Gestures are N0, N1, ... up to the first missing or empty one, and each command is the
    // matching C key.
    const std::vector<std::string> gestures = ini.list("MouseGesture", "N", 0);
    ASSERT_GE(gestures.size(), 6u);
    // A command after the end of the names means a gesture the reader never gets to.
    EXPECT_FALSE(ini.get("MouseGesture", "C" + std::to_string(gestures.size())));
    std::set<std::string> seen;
    for (std::size_t n = 0; n < gestures.size(); ++n) {
        const std::string& g = gestures[n];
        // A gesture must have 1 to 8 strokes, each one of U, D, L or R. "UDL" passes, "UUD" fails
        // the repeat check and "X" fails the letter check.
        EXPECT_TRUE(g.size() >= 1 && g.size() <= 8) << g;
        for (std::size_t i = 0; i < g.size(); ++i) {
            EXPECT_NE(std::string("UDLR").find(g[i]), std::string::npos) << g;
            if (i > 0) {
                EXPECT_NE(g[i], g[i - 1]) << g << " repeats a stroke, never recognised";
            }
        }
        EXPECT_TRUE(seen.insert(g).second) << g << " twice: only the first would ever run";
        // C<n> must be a positive command number; a missing or zero value falls back to 0 and
        // fails.
        EXPECT_GT(ini.getInt("MouseGesture", "C" + std::to_string(n), 0), 0) << g;
    }
}

TEST(ResourceFilesTest, SearchEnginesCarryTheKeywordPlace) {
    const StrictIni ini = defaultIni("SearchEngine.ini.default");
    // Engine names are N0, N1, ... up to the first gap. A name of "--" is a separator and has no
    // address.
    const std::vector<std::string> names = ini.list("SearchEngine", "N", 0);
    ASSERT_GE(names.size(), 3u);
    int checked = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Any C key set on a separator is counted too, because it is read before the separator is
        // skipped.
        checked += ini.getInt("SearchEngine", "C" + std::to_string(i), 0) != 0;
        if (names[i] == "--") continue;
        const std::string address = ini.get("SearchEngine", "S" + std::to_string(i)).value_or("");
        EXPECT_EQ(address.rfind("https://", 0), 0u) << names[i];
        EXPECT_TRUE(address.find("%s") != std::string::npos ||
                    address.find("%u") != std::string::npos)
            << names[i] << " would search without the keyword";
    }
    EXPECT_GE(checked, 1) << "a plain search would open nothing";
}

TEST(ResourceFilesTest, FilterListsAreNumberedWithoutGaps) {
    const StrictIni ini = defaultIni("Filter.ini.default");
    const struct {
        const char* section;
        const char* prefix;
    } lists[] = {
        {"PopFilter", "pop"}, {"PopUnFilter", "pop"}, {"UrlFilter", "url"}, {"UrlUnFilter", "url"}};
    for (const auto& l : lists) {
        // Filter lists are numbered from 1: pop1, pop2, ... and url1, url2, ...
        const std::vector<std::string> entries = ini.list(l.section, l.prefix, 1);
        // A key after a gap is never read.
        EXPECT_EQ(entries.size(), ini.keyCount(l.section)) << l.section;
        // A lone "*" entry is refused in every list.
        for (const std::string& entry : entries) EXPECT_NE(trimmed(entry), "*") << l.section;
    }
    // Both block lists must hold at least one entry; their exception lists may be empty.
    EXPECT_FALSE(ini.list("PopFilter", "pop", 1).empty());
    EXPECT_FALSE(ini.list("UrlFilter", "url", 1).empty());
}

TEST(ResourceFilesTest, ProxyListHasEveryCategoryRole) {
    const StrictIni ini = defaultIni("Proxy.ini.default");
    bool proxyServers = false, webProxies = false, translation = false;
    int categories = 0;
    // Categories are [Proxy], [Proxy1], [Proxy2], and so on. The walk stops at the first section
    // without CategoryName, so categories ends as their count.
    for (;; ++categories) {
        const std::string section =
            categories == 0 ? "Proxy" : "Proxy" + std::to_string(categories);
        if (!ini.get(section, "CategoryName")) break;
        const int type = ini.getInt(section, "ProxyType", 0);
        const int translating = ini.getInt(section, "Translation", 0);
        // A category with ProxyType 0 and no Translation is a proxy-server list. A non-zero
        // ProxyType without Translation is a web-proxy list, and any Translation flag makes a
        // translation list. For example, ProxyType=1 with Translation=1 counts only as
        // translation.
        proxyServers |= type == 0 && translating == 0;
        webProxies |= type != 0 && translating == 0;
        translation |= translating != 0;
        // Each proxyN up to the first gap must have a matching aliasN.
        const std::size_t proxies = ini.list(section, "proxy", 1).size();
        for (std::size_t n = 1; n <= proxies; ++n)
            EXPECT_TRUE(ini.get(section, "alias" + std::to_string(n))) << section << " " << n;
    }
    EXPECT_EQ(categories, 3);
    // With all three roles present the reader appends no category of its own.
    EXPECT_TRUE(proxyServers && webProxies && translation);
}

TEST(ResourceFilesTest, DownloadManagerChoiceIsUsable) {
    const StrictIni ini = defaultIni("DownManager.ini.default");
    const int chosen = ini.getInt("DownManager", "ManagerIndex", 0);
    const std::vector<std::string> names = ini.list("DownManager", "N", 1);
    // ManagerIndex 0 needs no address. Values 1 to the count pick one of the N1... managers, whose
    // S key must then be non-empty. With N1 and N2 present, an index of 3 fails.
    ASSERT_TRUE(chosen >= 0 && chosen <= static_cast<int>(names.size()));
    if (chosen > 0) {
        EXPECT_NE(ini.get("DownManager", "S" + std::to_string(chosen)).value_or(""), "");
    }
    // The monitored endings are compared with upper-case address endings.
    const std::string types = ini.get("DownManager", "MonitorFileType").value_or("");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), '.');
    // Only lower-case letters are refused; dots, digits and separators pass.
    for (char c : types) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << types;
}

// ---- page scripts -----------------------------------------------------------------------

// The program's script text rule: the first tag names the language, the code runs up to the
// first closing script tag. Returns the code, or nothing when the text would be refused.
std::optional<std::string> scriptCode(const std::string& text) {
    // Only the first '<' and the first '>' in the whole text count, so text before the tag must
    // hold neither sign.
    const auto open = text.find('<');
    const auto close = text.find('>');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    // The first tag must mention javascript in any case, as in <script language="JavaScript">.
    if (lower(text.substr(open, close - open + 1)).find("javascript") == std::string::npos)
        return std::nullopt;
    // Lower-casing keeps the length, so an index found in the lowered copy is valid in text. A tag
    // followed at once by its closing tag, as in "<script ...></script>", is refused as empty.
    const auto end = lower(text).find("</script>", close + 1);
    if (end == std::string::npos || end == close + 1) return std::nullopt;
    // Returns the text strictly between the tag's '>' and the closing script tag.
    return text.substr(close + 1, end - close - 1);
}

TEST(ResourceFilesTest, CollectorScriptsAreRunnable) {
    const std::string text = readFile(kResourceFolder + "CollectorScript.txt.default");
    // Searching the lowered copy also finds <SCRIPT, and its positions match text because lowering
    // keeps the length.
    const std::string low = lower(text);
    int scripts = 0;
    for (std::size_t at = low.find("<script"); at != std::string::npos;
         at = low.find("<script", at + 1)) {
        const auto end = low.find("</script>", at);
        ASSERT_NE(end, std::string::npos) << "unclosed script at " << at;
        // 9 is the length of "</script>", so the block runs from "<script" through the closing
        // tag.
        const std::string block = text.substr(at, end + 9 - at);
        const auto code = scriptCode(block);
        ASSERT_TRUE(code) << block;
        EXPECT_NE(trimmed(*code), "");
        // The next opening tag must come after this block's closing tag. A second opening tag
        // inside the block would be cut short by the first closing tag.
        EXPECT_GT(low.find("<script", at + 1), end) << "script inside a script at " << at;
        ++scripts;
    }
    EXPECT_GE(scripts, 3);
}

TEST(ResourceFilesTest, FlyingAdScriptLoads) {
    const std::string text = readFile(kResourceFolder + "KillFlying.htm");
    ASSERT_GT(text.size(), 39u) << "shorter files are refused as missing";
    const auto code = scriptCode(text);
    ASSERT_TRUE(code);
    // The loaded code must contain vbIsAdContent.
    EXPECT_NE(code->find("vbIsAdContent"), std::string::npos);
}

TEST(ResourceFilesTest, ErrorPageShowsAddressReasonAndRetry) {
    const std::string page = readFile(kResourceFolder + "error.htm");
    // The placeholders must appear as element text and as the retry link's target, in exactly
    // these forms.
    EXPECT_NE(page.find(">{{failed_url}}<"), std::string::npos);
    EXPECT_NE(page.find(">{{reason}}<"), std::string::npos);
    EXPECT_NE(page.find("href=\"{{failed_url}}\">Try again<"), std::string::npos);
    // The filled-in values come from outside: no script may run in this page.
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(lower(page).find("<script"), std::string::npos);
}

// ---- binary files -----------------------------------------------------------------------

std::uint32_t le32(const std::string& data, std::size_t at) {
    // Reads four bytes little-endian, so 36 00 00 00 gives 54. The top byte is widened to uint32
    // before the 24-bit shift, because a promoted int cannot hold 0xFF << 24.
    return static_cast<std::uint8_t>(data[at]) | static_cast<std::uint8_t>(data[at + 1]) << 8 |
           static_cast<std::uint8_t>(data[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[at + 3])) << 24;
}

std::uint16_t le16(const std::string& data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[at]) |
                                      static_cast<std::uint8_t>(data[at + 1]) << 8);
}

struct Bitmap {
    int width = 0;
    int height = 0;
    std::string pixels;  // bottom-up rows, BGR, padded to 4 bytes
    bool magenta(int x, int y) const {
        // Each stored row is padded to a multiple of 4 bytes: width 11 gives 33 bytes, rounded up
        // to 36.
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
        // y counts from the top, but rows are stored bottom-up, so y 0 is the last stored row. x
        // and y must lie inside the image, since nothing here checks them.
        const std::size_t at = (static_cast<std::size_t>(height - 1 - y)) * stride + x * 3;
        return pixels.compare(at, 3, "\xFF\x00\xFF", 3) == 0;
    }
};

// A plain uncompressed 24-bit BMP, or nothing with the reason in the failure message.
std::optional<Bitmap> readBitmap(const std::string& path) {
    const std::string data = readFile(path);
    // 54 bytes is the 14-byte file header plus a 40-byte info header.
    if (data.size() < 54 || data.compare(0, 2, "BM") != 0) {
        ADD_FAILURE() << path << ": not a BMP file";
        return std::nullopt;
    }
    Bitmap bmp;
    // Width and height are signed header fields. A negative height, meaning a top-down image, is
    // rejected below.
    bmp.width = static_cast<std::int32_t>(le32(data, 18));
    bmp.height = static_cast<std::int32_t>(le32(data, 22));
    const std::uint32_t offset = le32(data, 10);
    const std::size_t stride = (static_cast<std::size_t>(bmp.width) * 3 + 3) & ~std::size_t{3};
    // Checks the standard BMP header fields: the stored file size must equal the real size, and
    // the info header must be at least 40 bytes. There must be one plane, 24 bits per pixel and
    // compression 0, and the padded rows must fit after the pixel offset.
    if (le32(data, 2) != data.size() || le32(data, 14) < 40 || le16(data, 26) != 1 ||
        le16(data, 28) != 24 || le32(data, 30) != 0 || bmp.width <= 0 || bmp.height <= 0 ||
        offset + stride * bmp.height > data.size()) {
        ADD_FAILURE() << path << ": not a plain 24-bit BMP of the size its header gives";
        return std::nullopt;
    }
    // Copies only the pixel rows, leaving out any bytes after them.
    bmp.pixels = data.substr(offset, stride * bmp.height);
    return bmp;
}

TEST(ResourceFilesTest, SkinStripsHaveTheirImageSizesAndCounts) {
    const struct {
        const char* file;
        int width;  // of one image; every image is as tall as its strip
        int height;
        int images;  // 0: any number
    } strips[] = {
        {"TaskBar.bmp", 11, 16, 11},        {"Go.bmp", 16, 16, 1},
        {"FavBar.bmp", 16, 16, 2},          {"MainTool16.bmp", 16, 16, 40},
        {"MainTool24.bmp", 24, 24, 40},     {"MainToolGray16.bmp", 16, 16, 40},
        {"MainToolGray24.bmp", 24, 24, 40}, {"SystemBar.bmp", 16, 16, 6},
        {"MainMenu.bmp", 16, 16, 0},        {"MainAnimIcon.bmp", 16, 16, 8},
        {"SearchBar.bmp", 16, 16, 4},       {"StatusTool.bmp", 12, 12, 7},
    };
    for (const auto& s : strips) {
        const auto bmp = readBitmap(kSkinFolder + s.file);
        if (!bmp) continue;
        EXPECT_EQ(bmp->height, s.height) << s.file;
        if (s.images > 0) {
            // With a fixed count the strip must be exactly that many images wide; TaskBar needs 11
            // × 11 = 121 pixels. With a count of 0, any whole number of images will do.
            EXPECT_EQ(bmp->width, s.width * s.images) << s.file;
        } else {
            EXPECT_EQ(bmp->width % s.width, 0) << s.file;
        }
        // Every image has something drawn, on a transparent (magenta) ground.
        for (int image = 0; image < bmp->width / s.width; ++image) {
            int transparent = 0;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    transparent += bmp->magenta(image * s.width + x, y);
            EXPECT_LT(transparent, s.width * s.height) << s.file << " image " << image;
            EXPECT_GT(transparent, 0) << s.file << " image " << image;
        }
    }
    // The background only has to be a valid plain BMP; its size is free.
    const auto background = readBitmap(kSkinFolder + "BackGround.bmp");
    ASSERT_TRUE(background);
}

TEST(ResourceFilesTest, PopupSoundIsAShortPcmWave) {
    const std::string wav = readFile(kResourceFolder + "PopFilter.wav");
    ASSERT_GE(wav.size(), 44u);
    ASSERT_EQ(wav.substr(0, 4), "RIFF");
    ASSERT_EQ(wav.substr(8, 4), "WAVE");
    // The RIFF size counts everything after the first 8 bytes.
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    std::optional<std::size_t> format, data;
    std::uint32_t dataSize = 0;
    // Walks the chunks after the 12-byte RIFF header. Each chunk has a 4-byte name and a 4-byte
    // size, and an odd size is followed by one pad byte, so size 9 moves 18 bytes on. A later
    // chunk of the same name replaces an earlier one.
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::uint32_t size = le32(wav, at + 4);
        if (wav.compare(at, 4, "fmt ") == 0) format = at + 8;
        if (wav.compare(at, 4, "data") == 0) data = at + 8, dataSize = size;
        at += 8 + size + (size & 1);
    }
    ASSERT_TRUE(format && data);
    // Offsets into the fmt body: format tag 0, channels 2, sample rate 4, byte rate 8, block align
    // 12 and bits per sample 14.
    const std::uint16_t channels = le16(wav, *format + 2), bits = le16(wav, *format + 14);
    const std::uint32_t rate = le32(wav, *format + 4);
    EXPECT_EQ(le16(wav, *format), 1) << "PCM";
    EXPECT_TRUE(channels == 1 || channels == 2);
    EXPECT_TRUE(bits == 8 || bits == 16);
    // Stereo 16-bit gives 4 bytes a frame, so at 22050 Hz the byte rate must be 88200.
    const std::uint32_t frameBytes = channels * bits / 8;
    EXPECT_EQ(le16(wav, *format + 12), frameBytes);
    EXPECT_EQ(le32(wav, *format + 8), rate * frameBytes);
    ASSERT_LE(*data + dataSize, wav.size());
    // 8820 bytes of mono 16-bit sound at 22050 Hz last 0.2 s, inside the 0.02 to 0.3 s window.
    const double seconds = static_cast<double>(dataSize) / (rate * frameBytes);
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 0.3);
}

}  // namespace
}  // namespace velvane
