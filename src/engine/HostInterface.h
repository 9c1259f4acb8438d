#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CExternalObject.h"
#include "filters/RequestFilterSync.h"
#include "platform/PageEngine.h"

namespace velvane {

class CCollectors;
class CFixedHtmlView;
class CWindowManager;
class CommandTable;
class IPlatformValues;
struct MenuItem;
struct PageServices;

// What the program answers the engine about its pages: script errors, the download control of
// each page with its menu, and the messages of the pages' extension (window.external calls and
// request filter events). One for the main frame, made with it.
class HostInterface {
  public:
    // Message name of a page's script error, extension to view.
    static constexpr const char* kScriptErrorMessage = "velvane.script-error";
    // The platform values the host interface reads and writes.
    static constexpr const char* kMainKey = "Software\\Microsoft\\Internet Explorer\\Main";
    static constexpr const char* kFlashKey =
        "Software\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\"
        "{D27CDB6E-AE6D-11cf-96B8-444553540000}";
    static constexpr int kFlashKillBit = 1024;

    // Made with the main frame: settles DefaultProperty and the Silent mirror, registers its
    // commands in table and takes the pages' extension messages and context menus. mainMenu
    // gives the commands' menu texts.
    HostInterface(PageServices& services, CWindowManager& windows, CommandTable& table,
                  const std::vector<MenuItem>& mainMenu, CCollectors& collectors);
    ~HostInterface();
    HostInterface(const HostInterface&) = delete;
    HostInterface& operator=(const HostInterface&) = delete;

    CExternalObject& external() { return external_; }
    RequestFilterSync& requestFilter() { return requestFilter_; }

    // A message from a page's extension.
    void onExtensionMessage(CFixedHtmlView& view, const std::string& name,
                            const std::string& payload);
    // The options dialog changed Silent: the platform value follows at once.
    void silentChanged();

    // DefaultProperty from the platform's display switches: images, videos and background
    // sounds, each on unless its value says otherwise.
    static int computedDefaultProperty(const IPlatformValues& values);
    // The command's menu text: "&" marks and the shortcut removed.
    std::string menuText(int id) const;

    // The program's items of a page's context menu opened on context.
    std::vector<PageMenuItem> contextMenuItems(const PageMenuContext& context) const;
    // One of them was chosen in view's menu.
    void contextMenuCommand(CFixedHtmlView& view, int command, const PageMenuContext& context);
    // The address of the image or link the page's menu that issued the running command was
    // opened on; asked once (a later command from elsewhere gets nothing).
    std::optional<std::string> takeContextElementAddress();

  private:
    void registerCommands(CommandTable& commands);
    void registerDownloadControl(CommandTable& commands, int id, std::uint32_t bit,
                                 bool checkedWhenSet);
    void toggleDownloadControl(std::uint32_t bit);
    void toggleFlash();
    bool flashDisabled() const;

    PageServices& services_;
    CWindowManager& windows_;
    const std::vector<MenuItem>& mainMenu_;
    CCollectors& collectors_;
    CExternalObject external_;
    RequestFilterSync requestFilter_;
    std::optional<std::string> contextElementAddress_;
};

}  // namespace velvane
