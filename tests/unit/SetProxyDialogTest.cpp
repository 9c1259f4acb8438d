/*
 * Tests of the proxy dialog model, which works on a SetProxyChoice: a list of categories of proxy
 * rows plus the chosen proxy server and web proxy addresses. Categories and rows can be selected,
 * inserted, renamed, moved, deleted and dropped. Each change keeps the chosen addresses, the
 * bypass list shown for them and the selection in step with the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/language/StringIds.h"
#include "proxy/SetProxyDialogModel.h"

namespace velvane {
namespace {

// Builds a server category (second field 0, unlike the web proxy category's 1) with rows named "P
// " plus the address and a speed of 3.
ProxyCategory servers(std::string name, std::vector<std::string> addresses,
                      std::string bypass = "<local>") {
    ProxyCategory category{std::move(name), 0, 0, std::move(bypass), {}};
    for (const std::string& address : addresses)
        category.proxies.push_back({"P " + address, address, 3, -1});
    return category;
}

// Category 0 holds three servers, category 1 one web proxy, and category 2 another server with its
// own bypass list. The choice points at category 0's second row and at the web proxy.
SetProxyChoice start() {
    SetProxyChoice choice;
    auto& categories = choice.list.categories();
    categories.push_back(servers("Proxy Server", {"10.0.0.1:1", "10.0.0.2:2", "10.0.0.3:3"}));
    categories.push_back({"Web Proxy", 1, 0, "", {{"Reader", "http://w.test/%s", 3, -1}}});
    categories.push_back(servers("Far", {"10.1.0.1:1"}, "*.far.test"));
    choice.proxyServer = "10.0.0.2:2";
    choice.webProxy = "http://w.test/%s";
    return choice;
}

TEST(SetProxyDialogTest, OpensOnTheThirdCategoryAndShowsTheChosenProxiesSelected) {
    // With this start the dialog opens on index 2. isChosen is true for the selected category's
    // row whose address matches the choice.
    SetProxyDialogModel model(start(), "Proxy Server");
    EXPECT_EQ(model.category(), 2);
    model.selectCategory(0);
    EXPECT_FALSE(model.isChosen(0));
    EXPECT_TRUE(model.isChosen(1));
    EXPECT_EQ(model.chosenBypass(), "<local>");
    model.selectCategory(1);
    EXPECT_TRUE(model.isChosen(0));
    // The web proxy category has no editable bypass list, so setBypass leaves it empty.
    EXPECT_FALSE(model.bypassEditable());
    model.setBypass("ignored");
    EXPECT_EQ(model.list().categories()[1].bypass, "");
}

TEST(SetProxyDialogTest, InsertedCategoriesTakeTheFirstFreeNameAndDeletingFollowsTheChoice) {
    SetProxyDialogModel model(start(), "Proxy Server");
    // Each inserted category takes "Proxy Server" with the first free number, gets "<local>" as
    // its bypass list and becomes the selection.
    model.insertCategory();
    model.insertCategory();
    const auto& categories = model.list().categories();
    ASSERT_EQ(categories.size(), 5u);
    EXPECT_EQ(categories[3].name, "Proxy Server1");
    EXPECT_EQ(categories[4].name, "Proxy Server2");
    EXPECT_EQ(categories[4].bypass, "<local>");
    EXPECT_EQ(model.category(), 4);
    // A blank rename is refused, and an accepted one is trimmed.
    EXPECT_FALSE(model.renameCategory(4, "   "));
    EXPECT_TRUE(model.renameCategory(4, "  Mine "));
    EXPECT_EQ(categories[4].name, "Mine");

    // Moving the chosen server's category keeps its bypass list as the chosen one.
    model.selectCategory(0);
    // moveCategory(1) moves category 0 down to index 1. The chosen server's bypass list still
    // comes from it.
    model.moveCategory(1);
    EXPECT_EQ(model.category(), 1);
    EXPECT_EQ(model.chosenBypass(), "<local>");
    // Deleting the web proxy category clears the web proxy; the next row is selected.
    model.selectCategory(0);
    model.deleteCategory();
    EXPECT_EQ(model.choice().webProxy, "");
    EXPECT_EQ(model.choice().proxyServer, "10.0.0.2:2");
    EXPECT_EQ(model.category(), 0);
    // Deleting the chosen server's category clears the server; past the end the first is taken.
    model.deleteCategory();
    EXPECT_EQ(model.choice().proxyServer, "");
    EXPECT_EQ(model.chosenBypass(), "");
    // Far, Proxy Server1 and Mine are left. Deleting Mine at index 2 goes past the end, so index 0
    // is selected.
    model.selectCategory(static_cast<int>(categories.size()) - 1);
    model.deleteCategory();
    EXPECT_EQ(model.category(), 0);
    while (!categories.empty()) model.deleteCategory();
    EXPECT_EQ(model.category(), -1);
    EXPECT_EQ(model.insertProxy({"x", "y", 3, -1}), 0);  // nothing selected: nothing happens
}

TEST(SetProxyDialogTest, ProxyRowsAreCheckedInsertedEditedAndDeleted) {
    SetProxyDialogModel model(start(), "Proxy Server");
    model.selectCategory(0);
    struct Case {
        ProxyEntry item;
        int problem;
    };
    // An empty name and a blank address are each refused with their own id, and the category keeps
    // its three rows.
    for (const Case& c : std::vector<Case>{{{"", "1.2.3.4:5", 3, -1}, ids::ProxyNameRequired},
                                           {{"N", "  ", 3, -1}, ids::ProxyUrlRequired}}) {
        EXPECT_EQ(model.insertProxy(c.item), c.problem) << c.item.name;
    }
    EXPECT_EQ(model.list().categories()[0].proxies.size(), 3u);

    // Selecting a row in a server category makes its address the chosen proxy server.
    model.selectProxy(0);
    EXPECT_EQ(model.choice().proxyServer, "10.0.0.1:1");
    // The row goes after selected row 0 with its address trimmed and its speed 9 stored as 5. It
    // becomes the selected row.
    ASSERT_EQ(model.insertProxy({"New", "  10.9.9.9:99 ", 9, -1}), 0);
    const auto& proxies = model.list().categories()[0].proxies;
    ASSERT_EQ(proxies.size(), 4u);
    EXPECT_EQ(proxies[1].address, "10.9.9.9:99");  // after the selected row, trimmed
    EXPECT_EQ(proxies[1].speed, 5);
    EXPECT_EQ(model.proxyRow(), 1);
    ASSERT_EQ(model.editProxy({"Renamed", "10.8.8.8:8", 1, -1}), 0);
    EXPECT_EQ(proxies[1].name, "Renamed");
    // moveProxy(-1) moves the selected row up one place.
    model.moveProxy(-1);
    EXPECT_EQ(proxies[0].name, "Renamed");

    // Deleting the chosen row chooses the one now at its place, or nothing past the end.
    model.selectProxy(3);
    model.deleteProxy();
    EXPECT_EQ(model.choice().proxyServer, "");
    model.selectProxy(0);
    model.deleteProxy();
    EXPECT_EQ(model.choice().proxyServer, "10.0.0.1:1");
}

// dropProxy(row, target category, copy) is refused between a server category and the web proxy
// category. A copy leaves the source row in place, while a move takes it out. Either way the row
// is appended to the target.
TEST(SetProxyDialogTest, DroppedRowsMoveOrCopyWithinTheirKindOnly) {
    SetProxyDialogModel model(start(), "Proxy Server");
    model.selectCategory(0);
    EXPECT_FALSE(model.dropProxy(0, 1, false));  // a server onto the web proxies
    EXPECT_TRUE(model.dropProxy(0, 2, true));
    const auto& categories = model.list().categories();
    EXPECT_EQ(categories[0].proxies.size(), 3u);
    ASSERT_EQ(categories[2].proxies.size(), 2u);
    EXPECT_EQ(categories[2].proxies[1].address, "10.0.0.1:1");
    EXPECT_TRUE(model.dropProxy(2, 2, false));
    EXPECT_EQ(categories[0].proxies.size(), 2u);
    EXPECT_EQ(categories[2].proxies.back().address, "10.0.0.3:3");
}

}  // namespace
}  // namespace velvane
