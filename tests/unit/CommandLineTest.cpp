#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

TEST(CommandLineTest, FileArgumentAndSwitches) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        bool endsAtOnce;
    };
    const Case cases[] = {
        {{}, "", false},
        {{"http://example.org/"}, "http://example.org/", false},
        {{"/tmp/page.html"}, "/tmp/page.html", false},
        {{"/Embedding"}, "", true},
        {{"-automation"}, "", true},
        {{"-REGSERVER", "x"}, "x", true},
        {{"a", "b"}, "a", false},
        {{"--unknown-option", "/tmp/f.url"}, "/tmp/f.url", false},
    };
    for (const auto& c : cases) {
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.fileArgument, c.file);
        EXPECT_EQ(line.endsAtOnce(), c.endsAtOnce);
    }
    EXPECT_TRUE(CommandLine::parse({"--exit-after-load", "/tmp/a.html"}).exitAfterLoad);
}

}  // namespace
}  // namespace velvane
