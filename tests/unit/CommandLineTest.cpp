/*
 * Checks CommandLine's argument handling. parse takes the first plain argument as the file and
 * records the first unknown switch. It also sets flags for help, version, exit after load and the
 * switches that make the program end at once. resolveArgument makes file-like arguments absolute
 * against a given working folder and leaves addresses alone. usage and versionText must name the
 * program and its switches.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace velvane {
namespace {

TEST(CommandLineTest, FileArgumentAndSwitches) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        bool endsAtOnce;
        std::string unknownSwitch;
    };
    const Case cases[] = {
        {{}, "", false, ""},
        {{"http://example.org/"}, "http://example.org/", false, ""},
        {{"/tmp/page.html"}, "/tmp/page.html", false, ""},
        {{"/Embedding"}, "", true, ""},
        {{"-automation"}, "", true, ""},
        {{"-REGSERVER", "x"}, "x", true, ""},
        {{"a", "b"}, "a", false, ""},
        // An unknown switch is reported, never opened as an address.
        {{"--unknown-option", "/tmp/f.url"}, "/tmp/f.url", false, "--unknown-option"},
        {{"--xyz"}, "", false, "--xyz"},
        {{"-q", "--r"}, "", false, "-q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.fileArgument, c.file);
        EXPECT_EQ(line.endsAtOnce(), c.endsAtOnce);
        EXPECT_EQ(line.unknownSwitch, c.unknownSwitch);
    }
    EXPECT_TRUE(CommandLine::parse({"--exit-after-load", "/tmp/a.html"}).exitAfterLoad);
    for (const char* help : {"--help", "-h", "-?", "/?", "--HELP"})
        EXPECT_TRUE(CommandLine::parse({help}).help) << help;
    EXPECT_TRUE(CommandLine::parse({"--version"}).version);
}

TEST(CommandLineTest, HugeAndInvalidArgumentsStayAsGiven) {
    // 1 << 20 gives a one-megabyte argument, too long for any file name.
    const std::string huge(1 << 20, 'a');
    const std::string bad = "\xFF\xFE\xC0/page";
    const struct {
        std::string argument;
        std::string file;
    } cases[] = {
        // A name too long for the system is no file there: the words stay as they are.
        {huge, huge},
        {huge + "/x", huge + "/x"},
        {"./" + huge, "/tmp/" + huge},
        {bad, bad},
        {"http://a.test/" + bad, "http://a.test/" + bad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.substr(0, 20));
        // The second argument is the working folder used to resolve the file argument.
        const CommandLine line = CommandLine::parse({c.argument, "--" + huge}, "/tmp");
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing the megabyte strings.
        EXPECT_TRUE(line.fileArgument == c.file);
        EXPECT_TRUE(line.unknownSwitch == "--" + huge);
    }
}

TEST(CommandLineTest, UsageNamesTheArgumentAndEverySwitch) {
    const std::string usage = CommandLine::usage("velvane");
    // rfind from position 0 can only match at the start, so this tests that usage begins with the
    // prefix.
    EXPECT_EQ(usage.rfind("Usage: velvane ", 0), 0u) << usage;
    for (const char* word : {"--help", "--version", "--exit-after-load", "-RegServer",
                             "-UnregServer", "-Embedding", "-Automation", "address or file"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    EXPECT_NE(CommandLine::versionText().find("VelvaneBrowser "), std::string::npos);
}

TEST(CommandLineTest, RelativePathsResolveAgainstTheWorkingFolder) {
    char pattern[] = "/tmp/velvane-args-XXXXXX";
    // mkdtemp replaces the Xs in place with a unique name and creates that folder.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/work/sub");
    const std::string work = root + "/work/sub";
    std::ofstream(work + "/page.html") << "<p>x</p>";

    struct Case {
        std::string argument;
        std::string expected;
    };
    const Case cases[] = {
        {"page.html", work + "/page.html"},  // an existing file
        {"./page.html", work + "/page.html"},
        {"../x/a.url", root + "/work/x/a.url"},  // explicitly relative, even when missing
        {"example.org", "example.org"},          // no such file: an address to complete
        {"http://example.org/a", "http://example.org/a"},
        {"about:blank", "about:blank"},
        {"/abs/page.html", "/abs/page.html"},
        {"C:\\page.htm", "C:\\page.htm"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::resolveArgument(c.argument, work), c.expected) << c.argument;
    // parse resolves the file argument it found.
    EXPECT_EQ(CommandLine::parse({"--exit-after-load", "page.html"}, work).fileArgument,
              work + "/page.html");
    // Deletes the temporary tree, including the page file written above.
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace velvane
