/*
 * Edits a private copy of SetProxyChoice for the Set Proxy dialog and hands it back through
 * choice(). Three indices tie the state together: category_ is the selected category, proxy_ the
 * selected row in it, and chosenCategory_ the category holding the chosen proxy server. Selecting
 * a row also chooses its address, so most row operations end in selectProxy. Every erase or swap
 * of categories must keep chosenCategory_ pointing at the same category. The static dialog and
 * itemDialog build the English control texts and translate them when a language is enabled.
 */
#include "proxy/SetProxyDialogModel.h"

#include <algorithm>
#include <utility>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

int count(const std::vector<ProxyCategory>& categories) {
    return static_cast<int>(categories.size());
}

}  // namespace

SetProxyDialogModel::SetProxyDialogModel(SetProxyChoice start, std::string newCategoryName)
    : choice_(std::move(start)), newCategoryName_(std::move(newCategoryName)) {
    const auto& categories = choice_.list.categories();
    // The outer condition stops at the first proxy-server category holding the chosen address. An
    // empty proxyServer leaves chosenCategory_ at -1.
    for (int i = 0; i < count(categories) && chosenCategory_ < 0; ++i) {
        if (!categories[i].isProxyServer() || choice_.proxyServer.empty()) continue;
        for (const ProxyEntry& proxy : categories[i].proxies)
            if (proxy.address == choice_.proxyServer) chosenCategory_ = i;
    }
    // The third category is where the dialog has always opened.
    selectCategory(count(categories) > 2 ? 2 : 0);
}

// Null whenever category_ is -1 or past the end, so every caller checks before touching rows.
ProxyCategory* SetProxyDialogModel::selected() {
    auto& categories = choice_.list.categories();
    return category_ >= 0 && category_ < count(categories) ? &categories[category_] : nullptr;
}

const ProxyCategory* SetProxyDialogModel::selected() const {
    // Delegates to the non-const overload, which only reads.
    return const_cast<SetProxyDialogModel*>(this)->selected();
}

bool SetProxyDialogModel::sameKind(const ProxyCategory& a, const ProxyCategory& b) {
    return a.isProxyServer() == b.isProxyServer();
}

// ---- categories

void SetProxyDialogModel::selectCategory(int index) {
    category_ = index >= 0 && index < count(choice_.list.categories()) ? index : -1;
    proxy_ = -1;
}

void SetProxyDialogModel::insertCategory() {
    auto& categories = choice_.list.categories();
    const auto taken = [&categories](const std::string& name) {
        return std::any_of(categories.begin(), categories.end(),
                           [&name](const ProxyCategory& c) { return c.name == name; });
    };
    std::string name = newCategoryName_;
    // Tries the plain name first, then appends 1, 2, …. For example, with "Proxy Server" and
    // "Proxy Server1" taken, the result is "Proxy Server2".
    for (int n = 1; taken(name); ++n) name = newCategoryName_ + std::to_string(n);
    categories.push_back({name, 0, 0, "<local>", {}});
    selectCategory(count(categories) - 1);
}

bool SetProxyDialogModel::renameCategory(int index, const std::string& name) {
    auto& categories = choice_.list.categories();
    const std::string clean = trimmed(name);
    // Duplicate names are not refused; only an out-of-range index or a name empty after trimming
    // is.
    if (index < 0 || index >= count(categories) || clean.empty()) return false;
    categories[index].name = clean;
    return true;
}

void SetProxyDialogModel::deleteCategory() {
    auto& categories = choice_.list.categories();
    const ProxyCategory* category = selected();
    if (!category) return;
    if (category->isProxyServer()) {
        // A proxy-server category clears the chosen server only when it holds it. Deleting a
        // web-proxy category always clears the chosen web proxy.
        if (category_ == chosenCategory_) {
            choice_.proxyServer.clear();
            chosenCategory_ = -1;
        }
    } else {
        choice_.webProxy.clear();
    }
    categories.erase(categories.begin() + category_);
    // Later categories shift down one place, so the chosen index follows its category. For
    // example, a chosen index of 3 becomes 2 after deleting index 1.
    if (chosenCategory_ > category_) --chosenCategory_;
    // When the list becomes empty, selectCategory(0) falls to -1.
    selectCategory(category_ < count(categories) ? category_ : 0);
}

void SetProxyDialogModel::moveCategory(int step) {
    auto& categories = choice_.list.categories();
    const int to = category_ + step;
    if (!selected() || to < 0 || to >= count(categories)) return;
    std::swap(categories[category_], categories[to]);
    // The swap moves the chosen category with it, whichever of the two places it was in. proxy_ is
    // kept because its category moves along with category_.
    if (chosenCategory_ == category_)
        chosenCategory_ = to;
    else if (chosenCategory_ == to)
        chosenCategory_ = category_;
    category_ = to;
}

bool SetProxyDialogModel::bypassEditable() const {
    const ProxyCategory* category = selected();
    return category && category->isProxyServer();
}

void SetProxyDialogModel::setBypass(const std::string& bypass) {
    if (bypassEditable()) selected()->bypass = bypass;
}

std::string SetProxyDialogModel::chosenBypass() const {
    const auto& categories = choice_.list.categories();
    // Empty when no proxy server is chosen or the index is stale.
    if (chosenCategory_ < 0 || chosenCategory_ >= count(categories)) return {};
    return categories[chosenCategory_].bypass;
}

// ---- proxies

void SetProxyDialogModel::selectProxy(int row) {
    const ProxyCategory* category = selected();
    // An out-of-range row only drops the row selection; the current choice is kept.
    if (!category || row < 0 || row >= static_cast<int>(category->proxies.size())) {
        proxy_ = -1;
        return;
    }
    proxy_ = row;
    const std::string& address = category->proxies[row].address;
    if (category->isProxyServer()) {
        choice_.proxyServer = address;
        chosenCategory_ = category_;
    } else {
        choice_.webProxy = address;
    }
}

bool SetProxyDialogModel::isChosen(int row) const {
    const ProxyCategory* category = selected();
    if (!category || row < 0 || row >= static_cast<int>(category->proxies.size())) return false;
    const std::string& chosen = category->isProxyServer() ? choice_.proxyServer : choice_.webProxy;
    // An empty choice never matches, so rows with empty addresses never show as chosen.
    return !chosen.empty() && category->proxies[row].address == chosen;
}

int SetProxyDialogModel::checkItem(const ProxyEntry& item) {
    // The name is tested untrimmed while the address is trimmed, so a name of spaces passes but an
    // address of spaces does not.
    if (item.name.empty()) return ids::ProxyNameRequired;
    if (trimmed(item.address).empty()) return ids::ProxyUrlRequired;
    return 0;
}

int SetProxyDialogModel::insertProxy(ProxyEntry item) {
    ProxyCategory* category = selected();
    // With no category selected, nothing is inserted and 0 is still returned.
    if (!category) return 0;
    if (const int problem = checkItem(item)) return problem;
    item.address = trimmed(item.address);
    item.speed = std::clamp(item.speed, 0, 5);
    // Inserts just below the selected row, else at the end. For example, with proxy_ 1 the item
    // lands at row 2 and becomes the chosen proxy.
    const int at = proxy_ >= 0 ? proxy_ + 1 : static_cast<int>(category->proxies.size());
    category->proxies.insert(category->proxies.begin() + at, std::move(item));
    selectProxy(at);
    return 0;
}

int SetProxyDialogModel::editProxy(ProxyEntry item) {
    ProxyCategory* category = selected();
    if (!category || proxy_ < 0) return 0;
    if (const int problem = checkItem(item)) return problem;
    item.address = trimmed(item.address);
    item.speed = std::clamp(item.speed, 0, 5);
    category->proxies[proxy_] = std::move(item);
    // Reselecting makes the choice follow an edited address.
    selectProxy(proxy_);
    return 0;
}

bool SetProxyDialogModel::renameProxy(int row, const std::string& name) {
    ProxyCategory* category = selected();
    const std::string clean = trimmed(name);
    if (!category || row < 0 || row >= static_cast<int>(category->proxies.size()) || clean.empty())
        return false;
    // Renaming leaves the choice alone, since choices are by address.
    category->proxies[row].name = clean;
    return true;
}

void SetProxyDialogModel::deleteProxy() {
    ProxyCategory* category = selected();
    if (!category || proxy_ < 0) return;
    auto& proxies = category->proxies;
    proxies.erase(proxies.begin() + proxy_);
    // The row that slides into the deleted place becomes the choice. For example, deleting row 1
    // of three chooses the former row 2. Deleting the last row chooses nothing.
    std::string now = proxy_ < static_cast<int>(proxies.size()) ? proxies[proxy_].address : "";
    if (category->isProxyServer()) {
        choice_.proxyServer = now;
        // The choice moves into this category, or is cleared when no row follows.
        chosenCategory_ = now.empty() ? -1 : category_;
    } else {
        choice_.webProxy = now;
    }
    if (now.empty()) proxy_ = -1;
}

void SetProxyDialogModel::moveProxy(int step) {
    ProxyCategory* category = selected();
    if (!category || proxy_ < 0) return;
    const int to = proxy_ + step;
    if (to < 0 || to >= static_cast<int>(category->proxies.size())) return;
    // Only positions change, so the chosen address is unaffected.
    std::swap(category->proxies[proxy_], category->proxies[to]);
    proxy_ = to;
}

bool SetProxyDialogModel::dropProxy(int row, int targetCategory, bool copy) {
    auto& categories = choice_.list.categories();
    ProxyCategory* source = selected();
    if (!source || row < 0 || row >= static_cast<int>(source->proxies.size()) ||
        targetCategory < 0 || targetCategory >= count(categories) || targetCategory == category_)
        return true;
    ProxyCategory& target = categories[targetCategory];
    if (!sameKind(*source, target)) return false;
    // The copy always goes to the end of the target.
    target.proxies.push_back(source->proxies[row]);
    if (!copy) {
        source->proxies.erase(source->proxies.begin() + row);
        // After a move the row is gone, so the row selection is dropped. The chosen address
        // strings are left as they were.
        proxy_ = -1;
    }
    return true;
}

// ---- texts

TranslatableDialog SetProxyDialogModel::dialog(const Language& language) {
    using Kind = DialogControl::Kind;
    // Controls carry English captions keyed by kSection. The OK and Cancel buttons use ids 1 and
    // 2.
    TranslatableDialog dialog{
        kSection,
        "Set Proxy",
        {{kCategoryInsertId, Kind::Button, "Insert", {}, -1},
         {kCategoryDeleteId, Kind::Button, "Delete", {}, -1},
         {kNameColumnId, Kind::Static, "Name", {}, -1},
         {kUrlColumnId, Kind::Static, "URL", {}, -1},
         {kSpeedColumnId, Kind::Static, "Speed", {}, -1},
         {kProxyInsertId, Kind::Button, "Insert", {}, -1},
         {kProxyDeleteId, Kind::Button, "Delete", {}, -1},
         {kProxyEditId, Kind::Button, "Edit", {}, -1},
         {kEnableProxyId, Kind::Check, "Enable Proxy Server", {}, -1},
         {kEnableWebProxyId, Kind::Check, "Enable Web Proxy/Translate Proxy", {}, -1},
         {kBypassLabelId, Kind::Static, "Proxy Server By pass URL(separate with space):", {}, -1},
         {kNoteId,
          Kind::Static,
          "Note: If you want to add a separator item, set name as --",
          {},
          -1},
         {1, Kind::Button, "&OK", {}, -1},
         {2, Kind::Button, "&Cancel", {}, -1}}};
    if (language.enabled()) DialogTranslator(language).translate(dialog);
    return dialog;
}

TranslatableDialog SetProxyDialogModel::itemDialog(const Language& language) {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{kItemSection,
                              "Proxy Item",
                              {{kItemNameId, Kind::Static, "Proxy Name:", {}, -1},
                               {kItemUrlId, Kind::Static, "Proxy URL:", {}, -1},
                               {kItemSpeedId, Kind::Static, "Proxy Speed:", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    // Untranslated English captions are returned when no language is enabled.
    if (language.enabled()) DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
