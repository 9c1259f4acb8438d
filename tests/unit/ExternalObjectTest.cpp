#include <gtest/gtest.h>

#include <optional>

#include <filesystem>
#include <vector>

#include "IniTestFolder.h"
#include "engine/CExternalObject.h"
#include "fake/FakeDialogs.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

// A program folder with one page, a page outside it, a sibling folder whose name starts like
// the program folder's, and a link inside the program folder that leads out of it.
class ExternalObjectTest : public ::testing::Test {
  protected:
    ExternalObjectTest() {
        program_ = folder_.path() + "/prog/";
        fs::create_directories(program_ + "Resource");
        fs::create_directories(folder_.path() + "/outside");
        fs::create_directories(folder_.path() + "/prog-evil");
        IniTestFolder::put(program_ + "Resource/page.htm", "<p>own</p>");
        IniTestFolder::put(folder_.path() + "/outside/evil.htm", "<p>evil</p>");
        IniTestFolder::put(folder_.path() + "/prog-evil/evil.htm", "<p>evil</p>");
        fs::create_directory_symlink(folder_.path() + "/outside", program_ + "link");

        CExternalObject::Hooks hooks;
        hooks.runCommand = [this](int id) { commands_.push_back(id); };
        hooks.menuText = [](int id) {
            return id == cmd::CleanCookies ? std::string("Clean Cookies (all sites)")
                                           : std::string("Clean History");
        };
        hooks.addFavorite = [this](const std::string& address, const std::string& title) {
            favorites_.push_back(address + "|" + title);
        };
        hooks.addProxy = [this](const std::string& address, const std::string& name, int speed,
                                int list) {
            proxies_.push_back(address + "|" + name + "|" + std::to_string(speed) + "|" +
                               std::to_string(list));
            return addProxyResult_;
        };
        hooks.proxiesChanged = [this] { ++proxiesChanged_; };
        external_ = std::make_unique<CExternalObject>(dialogs_, program_, hooks);
    }
    ~ExternalObjectTest() override {
        EXPECT_EQ(dialogs_.unexpectedCount(), 0u);
        EXPECT_EQ(dialogs_.pendingAnswers(), 0u);
    }

    std::string ownPage() const { return "file://" + program_ + "Resource/page.htm"; }
    // A call from a frame of a page that shows frame itself, unless the view shows another.
    void call(const std::string& frame, const std::string& method,
              std::vector<std::string> arguments, std::optional<std::string> view = {}) {
        external_->onCall(ExternalCall{frame, method, std::move(arguments), view.value_or(frame)});
    }

    IniTestFolder folder_;
    std::string program_;
    FakeDialogs dialogs_;
    std::unique_ptr<CExternalObject> external_;
    std::vector<int> commands_;
    std::vector<std::string> favorites_;
    std::vector<std::string> proxies_;
    bool addProxyResult_ = true;
    int proxiesChanged_ = 0;
};

TEST_F(ExternalObjectTest, VbExecRunsOnlyForPagesInsideTheProgramFolder) {
    const std::string root = folder_.path();
    struct Case {
        std::string frame;
        bool runs;
    };
    const std::vector<Case> cases = {
        {ownPage(), true},
        {"file://localhost" + program_ + "Resource/page.htm", true},
        {"FILE://" + program_ + "Resource/page%2Ehtm#top", true},
        {"http://127.0.0.1/" + program_ + "Resource/page.htm", false},
        {"https://site.test/page.htm", false},
        {"file://" + root + "/outside/evil.htm", false},
        {"file://" + root + "/prog-evil/evil.htm", false},
        {"file://" + program_ + "Resource/..%2f..%2foutside/evil.htm", false},
        {"file://" + program_ + "Resource/../../outside/evil.htm", false},
        {"file://" + program_ + "link/evil.htm", false},
        {"file://" + program_ + "Resource/page.htm%00.png", false},
        {"file://" + program_ + "Resource/missing.htm", false},
        {"file://" + program_, false},
        {"file://otherhost" + program_ + "Resource/page.htm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        commands_.clear();
        call(c.frame, "vbExec", {std::to_string(cmd::UndoClose)});
        EXPECT_EQ(commands_.size(), c.runs ? 1u : 0u) << c.frame;
    }

    // The frame's address as the web process reports it is checked against the page this
    // process knows the view to show: a web page's process claiming an own page gets nothing.
    const struct {
        std::string view;
        bool runs;
    } views[] = {
        {ownPage(), true},
        {"file://" + program_ + "Resource/other.htm", false},  // no such page
        {"https://site.test/page.htm", false},
        {"", false},
    };
    for (const auto& v : views) {
        commands_.clear();
        call(ownPage(), "vbExec", {std::to_string(cmd::UndoClose)}, v.view);
        EXPECT_EQ(commands_.size(), v.runs ? 1u : 0u) << v.view;
    }

    // Only a whole number names a command.
    commands_.clear();
    for (const char* bad : {"", "32975x", "abc", "1e400"}) call(ownPage(), "vbExec", {bad});
    call(ownPage(), "vbExec", {});
    EXPECT_TRUE(commands_.empty());
}

TEST_F(ExternalObjectTest, CleaningCommandsAskFirstWithTheMenuTextCutBeforeTheBracket) {
    dialogs_.answerMessageBox(MessageBox::IdNo, "Do you want to Clean Cookies  ?");
    call(ownPage(), "vbExec", {std::to_string(cmd::CleanCookies)});
    EXPECT_TRUE(commands_.empty());

    dialogs_.answerMessageBox(MessageBox::IdYes, "Do you want to Clean History ?");
    call(ownPage(), "vbExec", {std::to_string(cmd::CleanHistory)});
    EXPECT_EQ(commands_, std::vector<int>{cmd::CleanHistory});
    EXPECT_EQ(dialogs_.questions().back().style, MessageBox::YesNo | MessageBox::IconQuestion);

    // A page of the web is not even asked.
    call("http://site.test/", "vbExec", {std::to_string(cmd::CleanHistory)});
    EXPECT_EQ(dialogs_.questions().size(), 2u);
}

TEST_F(ExternalObjectTest, AddProxyNeedsFourArgumentsAndAListAndAsksForPagesOfTheWeb) {
    // Wrong argument counts, a list that is not above 0, speed or list that are no numbers.
    call(ownPage(), "addProxy", {"1.2.3.4:80", "Near", "3"});
    call(ownPage(), "addProxy", {"1.2.3.4:80", "Near", "3", "1", "extra"});
    call(ownPage(), "addProxy", {"1.2.3.4:80", "Near", "3", "0"});
    call(ownPage(), "addProxy", {"1.2.3.4:80", "Near", "fast", "1"});
    call(ownPage(), "addProxy", {"1.2.3.4:80", "Near", "3", "undefined"});
    EXPECT_TRUE(proxies_.empty());

    // The program's own page adds without a question and tells the user.
    dialogs_.answerMessageBox(MessageBox::IdOk, "The proxy is added successfully.");
    call(ownPage(), "addProxy", {"1.2.3.4:80", "Near", "3", "1"});
    EXPECT_EQ(proxies_, std::vector<std::string>{"1.2.3.4:80|Near|3|1"});
    EXPECT_EQ(proxiesChanged_, 1);

    // A page of the web must get the user's yes, with the proxy and the page named.
    dialogs_.answerMessageBox(MessageBox::IdNo, "Near2 (5.6.7.8:3128)");
    call("http://ads.test/p", "addProxy", {"5.6.7.8:3128", "Near2", "1", "2"});
    EXPECT_EQ(proxies_.size(), 1u);
    EXPECT_NE(dialogs_.questions().back().text.find("http://ads.test/p"), std::string::npos);
    dialogs_.answerMessageBox(MessageBox::IdYes, "5.6.7.8:3128");
    dialogs_.answerMessageBox(MessageBox::IdOk, "The proxy is added successfully.");
    call("http://ads.test/p", "addProxy", {"5.6.7.8:3128", "Near2", "1", "2"});
    EXPECT_EQ(proxies_.back(), "5.6.7.8:3128|Near2|1|2");
    EXPECT_EQ(proxiesChanged_, 2);

    // Already in the list: nothing changed, nothing said.
    addProxyResult_ = false;
    call(ownPage(), "addProxy", {"1.2.3.4:80", "Near", "3", "1"});
    EXPECT_EQ(proxiesChanged_, 2);
}

TEST_F(ExternalObjectTest, AddFavoriteTakesAnAddressAndAnOptionalTitle) {
    call("http://site.test/", "addFavorite", {"http://fav.test/", "Fav"});
    call("http://site.test/", "addFavorite", {"http://only.test/"});
    call("http://site.test/", "addFavorite", {});
    EXPECT_EQ(favorites_, (std::vector<std::string>{"http://fav.test/|Fav", "http://only.test/|"}));

    // Other names, and an empty hook, do nothing.
    call(ownPage(), "VBEXEC", {std::to_string(cmd::UndoClose)});
    call(ownPage(), "vbIsAdContent", {"http://ads.test/"});
    EXPECT_TRUE(commands_.empty());
    CExternalObject bare(dialogs_, program_);
    bare.onCall(ExternalCall{ownPage(), "addFavorite", {"http://fav.test/"}});
    bare.onCall(ExternalCall{ownPage(), "vbExec", {"32975"}});
}

TEST_F(ExternalObjectTest, CallsThatComeWhileADialogWaitsAreDropped) {
    // The add-favorite dialog runs its own loop, in which the page's next calls arrive: a page
    // calling in a loop gets one dialog, and the program takes calls again once it is answered.
    external_->hooks().addFavorite = [this](const std::string& address, const std::string&) {
        favorites_.push_back(address);
        if (favorites_.size() == 1)
            for (int i = 0; i < 3; ++i)
                call("http://site.test/", "addFavorite", {"http://again.test/"});
    };
    call("http://site.test/", "addFavorite", {"http://first.test/"});
    call("http://site.test/", "addFavorite", {"http://later.test/"});
    EXPECT_EQ(favorites_, (std::vector<std::string>{"http://first.test/", "http://later.test/"}));
}

TEST_F(ExternalObjectTest, QuestionsThePageMayNotAskAreRefusedUnasked) {
    int asked = 0;
    const CExternalObject::MayAsk refuse = [&] {
        ++asked;
        return false;
    };
    const auto callRefused = [&](const std::string& frame, const std::string& method,
                                 std::vector<std::string> arguments) {
        external_->onCall(ExternalCall{frame, method, std::move(arguments), frame}, refuse);
    };
    callRefused("http://site.test/", "addFavorite", {"http://fav.test/", "Fav"});
    callRefused("http://ads.test/p", "addProxy", {"5.6.7.8:3128", "Near2", "1", "2"});
    callRefused(ownPage(), "vbExec", {std::to_string(cmd::CleanCookies)});
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(favorites_.empty());
    EXPECT_TRUE(proxies_.empty());
    EXPECT_TRUE(commands_.empty());
    EXPECT_TRUE(dialogs_.questions().empty());

    // What asks nothing is not held back: the program's own page adds its proxy.
    dialogs_.answerMessageBox(MessageBox::IdOk, "The proxy is added successfully.");
    callRefused(ownPage(), "addProxy", {"1.2.3.4:80", "Near", "3", "1"});
    EXPECT_EQ(proxies_.size(), 1u);
    EXPECT_EQ(asked, 3);
}

TEST_F(ExternalObjectTest, HugeArgumentsAreCutWhereADialogShowsThem) {
    const std::string huge(1 << 20, 'x');
    dialogs_.answerMessageBox(MessageBox::IdNo);
    call("http://ads.test/" + huge, "addProxy", {"5.6.7.8:3128", huge, "1", "2"});
    ASSERT_EQ(dialogs_.questions().size(), 1u);
    const std::string& text = dialogs_.questions().back().text;
    EXPECT_LT(text.size(), 1000u);
    EXPECT_NE(text.find("xxx... (5.6.7.8:3128)"), std::string::npos) << text;

    // The suggested name is cut; the address stays whole.
    call("http://site.test/", "addFavorite", {"http://fav.test/" + huge, huge});
    ASSERT_EQ(favorites_.size(), 1u);
    EXPECT_EQ(favorites_[0].find('|'), 16 + huge.size());
    EXPECT_TRUE(favorites_[0].ends_with("x..."));
    EXPECT_LT(favorites_[0].size() - huge.size(), 2000u);
}

TEST(ExternalCallTest, DecodesFieldsAndRefusesBrokenPayloads) {
    const auto call = ExternalCall::decode("file:///a%25b\naddProxy\nx%0Ay%0D\n\n3");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->frameAddress, "file:///a%b");
    EXPECT_EQ(call->method, "addProxy");
    EXPECT_EQ(call->arguments, (std::vector<std::string>{"x\ny\r", "", "3"}));

    const auto noArguments = ExternalCall::decode("\nvbExec");
    ASSERT_TRUE(noArguments);
    EXPECT_TRUE(noArguments->arguments.empty());

    for (const char* bad : {"", "file:///a", "file:///a\n", "a%2\nvbExec", "a%41\nvbExec"})
        EXPECT_FALSE(ExternalCall::decode(bad)) << bad;
}

}  // namespace
}  // namespace velvane
