/*
 * Tests GeneralSettingsWriter, which writes AppSettings to the main INI file in two ways: at once
 * with writeNow, or through requestSave and runIfRequested on a worker that waitIdle waits for.
 * The proxy-list and search-keyword sources each return a task that the writer runs at a fixed
 * point in the write. The tests use those tasks to observe the file mid-write and to hold the
 * worker. They pin key order, show that a worker writes the copy taken when the request was
 * served, and show that overlapping requests end with the newest values.
 */
#include "app/settings/GeneralSettingsWriter.h"

#include <gtest/gtest.h>

#include <future>

#include "IniTestFolder.h"
#include "app/settings/SettingDescriptor.h"
#include "app/settings/SettingsStore.h"

namespace velvane {
namespace {

// The proxy task runs before any Settings section exists. The keywords task runs after
// Search/NotSaveKeyword and before Settings/PageMax. The Settings keys follow writtenSettings
// order, and an unset ProxyByPass is written as <local>.
TEST(GeneralSettingsWriterTest, WritesItsKeysInOrderAroundTheHooks) {
    IniTestFolder folder;
    const std::string path = folder.file("VelvaneBrowser.ini");
    const IniFile file(path);
    GeneralSettingsWriter writer(path);

    std::vector<std::string> events;
    // The outer lambda is the source the writer calls, and the inner one is the task it hands
    // back.
    writer.setProxyListSource([&] {
        return [&] {
            events.push_back("proxy, file exists: " + std::to_string(file.hasSection("Settings")));
        };
    });
    writer.setSearchKeywordsSource([&] {
        return [&] {
            events.push_back("keywords after NotSaveKeyword: " +
                             std::to_string(file.find("Search", "NotSaveKeyword").has_value()) +
                             ", before PageMax: " +
                             std::to_string(!file.find("Settings", "PageMax").has_value()));
        };
    });
    AppSettings settings;
    settings.expBar = "History";
    settings.rMouseGesture = 0;
    ASSERT_TRUE(writer.writeNow(settings));

    EXPECT_EQ(events,
              (std::vector<std::string>{"proxy, file exists: 0",
                                        "keywords after NotSaveKeyword: 1, before PageMax: 1"}));
    std::vector<std::string> expectedOrder, writtenOrder;
    for (const SettingDescriptor* d : GeneralSettingsWriter::writtenSettings())
        if (d->section == "Settings") expectedOrder.emplace_back(d->key);
    for (const IniEntry& entry : file.readSection("Settings")) writtenOrder.push_back(entry.key);
    EXPECT_EQ(writtenOrder, expectedOrder);
    EXPECT_EQ(GeneralSettingsWriter::writtenSettings().size(), 61u);
    EXPECT_EQ(file.readString("Settings", "ExpBar"), "History");
    EXPECT_EQ(file.readInt("Mouse", "RMouseGesture", 1), 0);
    EXPECT_EQ(file.readString("Settings", "ProxyByPass"), "<local>");
}

TEST(GeneralSettingsWriterTest, WorkerWritesTheCopyTakenAtTheRequest) {
    IniTestFolder folder;
    const std::string path = folder.file("VelvaneBrowser.ini");
    GeneralSettingsWriter writer(path);

    // The proxy task holds the worker until the user-interface side has changed its settings.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The task waits on the shared future, so the worker's write stays blocked until release is
    // set.
    writer.setProxyListSource([released] { return [released] { released.wait(); }; });

    AppSettings settings;
    EXPECT_FALSE(writer.runIfRequested(settings));  // no request, no write
    settings.tabSize = 33;
    settings.startGroup = "Work";
    writer.requestSave();
    // runIfRequested returns true and clears the request, and its copy is already taken before the
    // changes below.
    ASSERT_TRUE(writer.runIfRequested(settings));
    EXPECT_FALSE(writer.saveRequested());

    // Changes made while the worker is blocked must not reach the file, which ends with 33 and
    // Work.
    settings.tabSize = 44;
    settings.startGroup = "Torn";
    release.set_value();
    writer.waitIdle();

    const IniFile file(path);
    EXPECT_EQ(file.readInt("Settings", "TabSize", 0), 33);
    EXPECT_EQ(file.readString("Settings", "StartGroup"), "Work");

    // A later request writes the newer values.
    writer.requestSave();
    // The future is already set, so this write runs straight through.
    writer.runIfRequested(settings);
    writer.waitIdle();
    EXPECT_EQ(file.readInt("Settings", "TabSize", 0), 44);
}

// Twenty request-and-run rounds may overlap a running write. After waitIdle the file must hold the
// last round's 20, so no pending request is lost.
TEST(GeneralSettingsWriterTest, RequestsDuringAWriteEndWithTheNewestValues) {
    IniTestFolder folder;
    const std::string path = folder.file("VelvaneBrowser.ini");
    GeneralSettingsWriter writer(path);
    AppSettings settings;
    for (int round = 1; round <= 20; ++round) {
        settings.autoRefresh = round;
        writer.requestSave();
        writer.runIfRequested(settings);
    }
    writer.waitIdle();
    EXPECT_EQ(IniFile(path).readInt("Settings", "AutoRefresh", 0), 20);
}

}  // namespace
}  // namespace velvane
