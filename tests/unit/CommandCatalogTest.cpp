/*
 * Checks the static command tables against each other. The catalog must list commands by strictly
 * rising id with usable captions. Every accelerator must parse to a distinct canonical key. Each
 * shortcut shown in a caption must be a bound key, and the generated id ranges must be disjoint
 * from each other and from catalog ids. It also checks that built-in strings carry a tooltip line,
 * that tool bar labels match those tooltips, and how Accelerator::parse normalizes key text.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "ui/Accelerator.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/CommandStrings.h"

namespace velvane {
namespace {

// A caption keeps its shortcut after the first tab, so "&Blank Page\tF1" gives "F1" and a caption
// without a tab gives an empty string.
std::string shortcutOf(const char* caption) {
    const std::string text = caption;
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

TEST(CommandCatalogTest, EntriesAreSortedUniqueAndComplete) {
    int previous = 0;
    for (const CommandInfo& info : commandCatalog()) {
        // Starting from 0 and requiring each id to be greater than the one before proves the ids
        // are positive, ascending and free of duplicates in one pass.
        EXPECT_GT(info.id, previous) << "catalog not sorted or id twice: " << info.id;
        previous = info.id;
        ASSERT_TRUE(info.caption && info.accelerator && info.alternateAccelerator && info.text);
        EXPECT_STRNE(info.caption, "") << info.id;
        // A mnemonic marker must be followed by its letter.
        const std::string caption = info.caption;
        for (auto amp = caption.find('&'); amp != std::string::npos;
             amp = caption.find('&', amp + 1)) {
            // The check fails on a trailing '&' as well as on '&' before a space or tab.
            EXPECT_TRUE(amp + 1 < caption.size() && caption[amp + 1] != ' ' &&
                        caption[amp + 1] != '\t')
                << info.id << " " << caption;
        }
        // The lookup must return the address of the catalog entry itself, not an equal copy.
        EXPECT_EQ(findCommandInfo(info.id), &info);
    }
    EXPECT_EQ(findCommandInfo(0), nullptr);
    EXPECT_EQ(findCommandInfo(32769), nullptr);
    EXPECT_EQ(commandCaption(cmd::BlankPage), "&Blank Page\tF1");
    EXPECT_EQ(commandCaption(99999), "");
}

TEST(CommandCatalogTest, AcceleratorsAreValidAndUnique) {
    std::map<std::string, int> seen;
    std::size_t keys = 0;
    for (const CommandInfo& info : commandCatalog()) {
        for (const char* key : {info.accelerator, info.alternateAccelerator}) {
            // An empty accelerator string means the command has no key in that slot.
            if (!*key) continue;
            ++keys;
            const auto parsed = Accelerator::parse(key);
            ASSERT_TRUE(parsed) << info.id << " " << key;
            // Keys are compared by their canonical text, so "ctrl+w" and "Ctrl+W" on two commands
            // count as the same key and fail.
            const auto [it, inserted] = seen.emplace(parsed->text(), info.id);
            EXPECT_TRUE(inserted) << key << " bound to " << it->second << " and " << info.id;
        }
        // An alternate key is only allowed when the first slot holds one.
        if (!*info.accelerator) {
            EXPECT_STREQ(info.alternateAccelerator, "") << info.id;
        }
    }
    // The table must hold exactly one binding per non-empty accelerator counted above, with no
    // extra or dropped keys.
    EXPECT_EQ(acceleratorTable().size(), keys);
}

// The shortcut a caption shows must be a key that issues a command: its own, or the command
// that the key reaches (F2..F12 go through the quick keys, a tab-menu command shows the key of
// its main-menu twin). The editing keys stay with the focused widget (address bar or page), so
// that they act on its text; they are no accelerators.
TEST(CommandCatalogTest, CaptionShortcutsAreBound) {
    std::map<std::string, int> bound;
    // Maps each canonical key to the command it issues; the text comes from parsed keys, so it
    // matches key->text() below.
    for (const auto& binding : acceleratorTable()) bound[binding.key.text()] = binding.id;
    const std::set<std::string> editingKeys = {"Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A"};
    // These keys must reach the focused widget, so binding any of them fails.
    for (const auto& key : editingKeys) EXPECT_FALSE(bound.count(key)) << key;
    for (const CommandInfo& info : commandCatalog()) {
        const std::string shortcut = shortcutOf(info.caption);
        if (shortcut.empty()) continue;
        // This caption writes two keys in one, which parse would reject, so both bindings are
        // checked separately.
        if (shortcut == "Ctrl/Alt+U") {  // the two keys of the sorted save, written as one
            EXPECT_TRUE(bound.count("Ctrl+U") && bound.count("Alt+U"));
            continue;
        }
        const auto key = Accelerator::parse(shortcut);
        ASSERT_TRUE(key) << info.id << " " << shortcut;
        // Editing keys shown in captions are handled by the widget, so there is no binding to look
        // up.
        if (editingKeys.count(key->text())) continue;
        EXPECT_TRUE(bound.count(key->text())) << info.id << " shows " << shortcut;
        // A function key reaches its command through the quick keys; the command's own keys
        // (Ctrl+W for Close, Ctrl+Tab for Next Window) are further ways to it.
        const int boundTo = bound[key->text()];
        // Quick-key ids run from QuickKeyBase up to QuickKeyBase + QuickKeyCount - 1.
        const bool quickKey =
            boundTo >= cmd::QuickKeyBase && boundTo < cmd::QuickKeyBase + cmd::QuickKeyCount;
        // If the key goes straight to a command, it must be the first accelerator of the captioned
        // command; quick-key bindings and commands without keys are exempt.
        if (*info.accelerator && !quickKey) {
            EXPECT_EQ(key->text(), Accelerator::parse(info.accelerator)->text()) << info.id;
        }
    }
}

TEST(CommandCatalogTest, FunctionKeysAndTabKeysIssueTheirRanges) {
    std::map<std::string, int> bound;
    for (const auto& binding : acceleratorTable()) bound[binding.key.text()] = binding.id;
    for (int f = 2; f <= 12; ++f) {
        // F2 maps to offset 0, so F12 maps to QuickKeyBase + 10.
        EXPECT_EQ(bound["F" + std::to_string(f)], cmd::QuickKeyBase + f - 2) << "F" << f;
    }
    for (int tab = 0; tab < cmd::ActivateTabCount; ++tab) {
        // The digits follow keyboard order: tab 0 is Ctrl+1, tab 8 is Ctrl+9, and tab 9 wraps to
        // Ctrl+0 through the % 10.
        const std::string key = "Ctrl+" + std::to_string((tab + 1) % 10);
        EXPECT_EQ(bound[key], cmd::ActivateTabBase + tab) << key;
    }
    EXPECT_EQ(bound["F1"], cmd::BlankPage);
    EXPECT_EQ(bound["Ctrl+N"], cmd::NewWindow);
    EXPECT_EQ(bound["Ctrl+Shift+S"], cmd::AutoSave);
    // Keys users expect of a tabbed browser, where the function keys may hold quick keys.
    EXPECT_EQ(bound["Ctrl+W"], cmd::Close);
    EXPECT_EQ(bound["Ctrl+F4"], cmd::Close);
    EXPECT_EQ(bound["Ctrl+Tab"], cmd::NextWindow);
    EXPECT_EQ(bound["Ctrl+PageDown"], cmd::NextWindow);
    EXPECT_EQ(bound["Ctrl+Shift+Tab"], cmd::PreviousWindow);
    EXPECT_EQ(bound["Ctrl+PageUp"], cmd::PreviousWindow);
}

TEST(CommandCatalogTest, GeneratedRangesOverlapNothing) {
    struct Range {
        const char* name;
        int base;
        int count;
    };
    // Each range covers base up to base + count - 1, so a range ending at 104 and one starting at
    // 105 do not overlap.
    const Range ranges[] = {
        {"window list", cmd::WindowListBase, cmd::WindowListCount},
        {"external tools", cmd::ExternalToolBase, cmd::ExternalToolCount},
        {"skins", cmd::SkinBase, cmd::SkinCount},
        {"open all", cmd::FavoritesOpenAllBase, cmd::FavoritesOpenAllCount},
        {"translation proxies", cmd::TranslationProxyBase, cmd::TranslationProxyCount},
        {"web proxies", cmd::WebProxyBase, cmd::WebProxyCount},
        {"favorites", cmd::FavoriteItemBase, cmd::FavoriteItemCount},
        {"open group", cmd::OpenGroupBase, cmd::OpenGroupCount},
        {"add to group", cmd::AddToGroupBase, cmd::AddToGroupCount},
        {"undo close", cmd::UndoCloseBase, cmd::UndoCloseCount},
        {"add here", cmd::FavoritesAddHereBase, cmd::FavoritesAddHereCount},
        {"proxy servers", cmd::ProxyServerBase, cmd::ProxyServerCount},
        {"group members", cmd::GroupMemberBase, cmd::GroupMemberCount},
        {"search engines", cmd::SearchEngineBase, cmd::SearchEngineCount},
        {"drag search", cmd::DragSearchEngineBase, cmd::DragSearchEngineCount},
        {"up list", cmd::UpListBase, cmd::UpListCount},
        {"sort folders", cmd::SortSaveFolderBase, cmd::SortSaveFolderCount},
    };
    for (const Range& a : ranges) {
        for (const Range& b : ranges) {
            if (&a == &b) continue;
            // Half-open ranges are disjoint when one ends at or before the other's base; each pair
            // is tested in both orders.
            EXPECT_TRUE(a.base + a.count <= b.base || b.base + b.count <= a.base)
                << a.name << " overlaps " << b.name;
        }
        // Fixed catalog ids must also stay out of every generated range.
        for (const CommandInfo& info : commandCatalog()) {
            EXPECT_FALSE(info.id >= a.base && info.id < a.base + a.count)
                << info.id << " lies in " << a.name;
        }
    }
}

TEST(CommandStringsTest, OneStringPerCommandSortedWithTooltip) {
    std::set<int> expected;
    for (const CommandInfo& info : commandCatalog()) {
        // The message table keeps the texts of this block, also where an id is a command.
        if (info.id < 61184 || info.id > 61377) expected.insert(info.id);
    }
    std::set<int> got;
    int previous = 0;
    // Built-in strings must be strictly ascending by id, and their id set must equal the expected
    // catalog ids exactly.
    for (const BuiltinString& entry : commandStrings()) {
        EXPECT_GT(entry.id, previous);
        previous = entry.id;
        got.insert(entry.id);
        const std::string text = entry.text;
        const auto newline = text.find('\n');
        // The text before the first newline is the status text and the rest is the tooltip; both
        // the newline and a non-empty tooltip are required.
        ASSERT_NE(newline, std::string::npos) << entry.id;
        EXPECT_FALSE(text.substr(newline + 1).empty()) << entry.id << " has no tooltip";
    }
    EXPECT_EQ(got, expected);
}

// A tool bar button's label is the tooltip of its command's string.
TEST(CommandStringsTest, ToolbarButtonsGetTheirLabels) {
    // Pairs of command id and the label its button must show.
    const std::pair<int, const char*> labels[] = {
        {cmd::NewWindow, "New"},
        {cmd::Back, "Back"},
        {cmd::Forward, "Forward"},
        {cmd::Stop, "Stop"},
        {cmd::Refresh, "Refresh"},
        {cmd::GoHome, "Home"},
        {cmd::LinkList, "Link List"},
        {cmd::SideBarFavorites, "Favorites"},
        {cmd::SideBarHistory, "History"},
        {cmd::SideBarFolder, "Folder"},
        {cmd::SideBarResource, "Resource"},
        {cmd::AutoRunExternal, "External"},
        {cmd::Print, "Print"},
        {cmd::EMail, "Email"},
        {cmd::TextSizeButton, "Text Size"},
        {cmd::EncodingButton, "Encode"},
        {cmd::ShowImages, "Load Images"},
        {cmd::FullScreen, "Full Screen"},
        {cmd::Up, "Up"},
        {cmd::AutoHide, "Auto Hide"},
        {cmd::EnableWebProxy, "Web/Translate Proxy"},
        {cmd::EnableProxy, "Proxy Server"},
        {cmd::WorkOffline, "Offline"},
        {cmd::Open, "Open"},
        {cmd::HtmlEdit, "Edit"},
        {cmd::StopOpenWindows, "Stop Open"},
        {cmd::AutoScroll, "Auto Scroll"},
        {cmd::SaveAs, "Save As"},
        {cmd::UndoClose, "Undo Close"},
        {cmd::Copy, "Copy"},
        {cmd::Options, "Options"},
        {cmd::StopAll, "Stop All"},
        {cmd::RefreshAll, "Refresh All"},
        {cmd::BackgroundColorCurrent, "Back Color"},
        {cmd::GroupsButton, "Group"},
        {cmd::Find, "Find"},
        {cmd::NewToNext, "New to Next"},
        {cmd::FillForm, "Fill Form"},
        {cmd::CleanAll, "Clean"},
        {cmd::Paste, "Paste"},
        {cmd::Collector, "Collector of Text, Output, Script"},
        {cmd::ActivateNewWindow, "Activate New Window"},
        {cmd::LinkInNewWindow, "Open Links in New Window"},
    };
    std::map<int, std::string> strings;
    for (const BuiltinString& entry : commandStrings()) strings[entry.id] = entry.text;
    for (const auto& [id, label] : labels) {
        // A command with no string reads as empty here; find then gives npos, npos + 1 wraps to 0,
        // and the empty text fails the comparison.
        const std::string& text = strings[id];
        EXPECT_EQ(text.substr(text.find('\n') + 1), label) << id;
    }
}

TEST(AcceleratorTest, ParsesModifiersAndKeyNames) {
    struct Case {
        const char* text;
        // nullopt means parsing must fail, and a value is the canonical text a successful parse
        // must produce.
        std::optional<const char*> canonical;
    };
    const Case cases[] = {
        {"F5", "F5"},
        {"ctrl+shift+w", "Ctrl+Shift+W"},
        {"Shift+Ctrl+W", "Ctrl+Shift+W"},
        {"Alt+Home", "Alt+Home"},
        {"Ctrl+Numpad +", "Ctrl+Numpad +"},
        {"Ctrl+Numpad /", "Ctrl+Numpad /"},
        {"Ctrl++", "Ctrl++"},
        {"Ctrl+`", "Ctrl+`"},
        {"", std::nullopt},
        {"Ctrl", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Ctrl+Ctrl+A", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = Accelerator::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.canonical.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->text(), *c.canonical) << c.text;
        }
    }
    // Parsing must also give a value equal to the aggregate built with the first two flags set,
    // the third clear and "F5" as the key.
    EXPECT_EQ(Accelerator::parse("Ctrl+Shift+F5"), (Accelerator{true, true, false, "F5"}));
}

}  // namespace
}  // namespace velvane
