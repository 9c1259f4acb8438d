#pragma once
#include <string>

#include "app/language/DialogTranslator.h"
#include "proxy/ProxyList.h"

namespace velvane {

class Language;

// What the Set Proxy dialog starts from and hands back.
struct SetProxyChoice {
    ProxyList list;
    std::string proxyServer;  // the chosen proxy server's address
    std::string webProxy;     // the chosen web proxy template
    std::string bypass;       // the bypass list of the chosen proxy server's category
    bool enableProxy = false;
    bool enableWebProxy = false;
};

// The Set Proxy dialog's behaviour on a copy of the proxy list: the categories with their
// proxies and bypass lists, the chosen proxy server and web proxy, and the two switches.
class SetProxyDialogModel {
  public:
    static constexpr const char* kSection = "DialogProxy";
    static constexpr const char* kItemSection = "DialogProxyInfo";
    enum ControlId {
        kCategoryInsertId = 1000,
        kCategoryDeleteId,
        kNameColumnId,
        kUrlColumnId,
        kSpeedColumnId,
        kProxyInsertId,
        kProxyDeleteId,
        kProxyEditId,
        kEnableProxyId,
        kEnableWebProxyId,
        kBypassLabelId,
        kNoteId,
        kItemNameId,
        kItemUrlId,
        kItemSpeedId,
    };
    // The dialog's texts, translated; the second the "Proxy Item" dialog's.
    static TranslatableDialog dialog(const Language& language);
    static TranslatableDialog itemDialog(const Language& language);

    // newCategoryName: the name Insert gives a new proxy server category ("Proxy Server").
    SetProxyDialogModel(SetProxyChoice start, std::string newCategoryName);

    const ProxyList& list() const { return choice_.list; }
    const SetProxyChoice& choice() const { return choice_; }
    void setEnableProxy(bool on) { choice_.enableProxy = on; }
    void setEnableWebProxy(bool on) { choice_.enableWebProxy = on; }

    // ---- categories
    // The selected category, -1 when none; selecting one clears the proxy row.
    int category() const { return category_; }
    void selectCategory(int index);
    // Appends a proxy server category under the first free "Proxy Server", "Proxy Server1", ...
    // and selects it.
    void insertCategory();
    // Names are trimmed at both ends; an empty name is refused (false).
    bool renameCategory(int index, const std::string& name);
    // Removes the selected category (the caller asked first); the one now at its place, else the
    // first, is selected.
    void deleteCategory();
    void moveCategory(int step);
    // The bypass list belongs to proxy server categories only.
    bool bypassEditable() const;
    void setBypass(const std::string& bypass);
    // The bypass list of the chosen proxy server's category (empty when none is chosen).
    std::string chosenBypass() const;

    // ---- proxies of the selected category
    int proxyRow() const { return proxy_; }
    // Selecting a row chooses its address as the proxy server or the web proxy.
    void selectProxy(int row);
    // Whether the row is the chosen proxy of its category's kind (shown selected).
    bool isChosen(int row) const;
    // The "Proxy Item" dialog's check: 0, or the message id of an empty name or address.
    static int checkItem(const ProxyEntry& item);
    // Each returns 0, or the message id of what is missing. The address is trimmed at both ends;
    // the new or edited row is selected (and so chosen).
    int insertProxy(ProxyEntry item);
    int editProxy(ProxyEntry item);
    bool renameProxy(int row, const std::string& name);
    void deleteProxy();
    void moveProxy(int step);
    // A proxy row dropped on another category: copied there (and, unless copy, removed from its
    // own). False when the target holds the other kind of proxies.
    bool dropProxy(int row, int targetCategory, bool copy);

  private:
    ProxyCategory* selected();
    const ProxyCategory* selected() const;
    // Whether two categories hold the same kind of proxies.
    static bool sameKind(const ProxyCategory& a, const ProxyCategory& b);

    SetProxyChoice choice_;
    std::string newCategoryName_;
    int category_ = -1;
    int proxy_ = -1;
    int chosenCategory_ = -1;  // the chosen proxy server's category
};

}  // namespace velvane
