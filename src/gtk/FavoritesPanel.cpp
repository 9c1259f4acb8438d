/*
 * The favorites side bar: a vertical box with an icon-only toolbar of two command buttons above
 * the favorites tree view taken from the frame. The buttons send their command to the frame. Their
 * sensitivity is read from the frame's command table each time the panel is mapped and after each
 * reload. detach clears the frame pointer and detaches the view, so later clicks do nothing.
 */
#include "gtk/FavoritesPanel.h"

#include "gtk/AddressDialogText.h"
#include "platform/Guard.h"
#include "platform/PlatformServices.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/CommandTable.h"
#include "windows/CMainFrame.h"

namespace velvane {

FavoritesPanel::FavoritesPanel(CMainFrame& frame)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2), frame_(&frame), view_(frame.favoritesTree()) {
    // Icons only: the side bar is narrow, and the captions show as tooltips.
    toolbar_.set_toolbar_style(Gtk::TOOLBAR_ICONS);
    toolbar_.set_icon_size(Gtk::ICON_SIZE_MENU);
    addButton(cmd::AddToFavorites);
    addButton(cmd::OrganizeFavorites);
    view_.showStatus = [this](const std::string& text) {
        if (frame_) frame_->platform().frame.setStatusText(text);
    };
    pack_start(toolbar_, Gtk::PACK_SHRINK);
    pack_start(view_, Gtk::PACK_EXPAND_WIDGET);
    // Commands can be enabled or disabled while the panel is hidden, so the buttons are checked
    // each time it is shown.
    signal_map().connect([this] { updateButtons(); });
}

FavoritesPanel::~FavoritesPanel() = default;

// For example, "&Add to Favorites...\tCtrl+D" becomes "Add to Favorites": the text from the tab on
// is cut, every "&" is dropped, then the trailing dots are removed.
void FavoritesPanel::addButton(int command) {
    // The menu caption without its mnemonic, shortcut and dots.
    std::string caption(commandCaption(command));
    const auto tab = caption.find('\t');
    if (tab != std::string::npos) caption.erase(tab);
    std::string shown;
    for (char c : caption)
        if (c != '&') shown.push_back(c);
    while (!shown.empty() && shown.back() == '.') shown.pop_back();
    auto* button = Gtk::make_managed<Gtk::ToolButton>(AddressDialogText::valid(shown));
    button->set_icon_name(command == cmd::AddToFavorites ? "bookmark-new" : "folder");
    button->set_tooltip_text(AddressDialogText::valid(shown));
    button->signal_clicked().connect([this, command] {
        guard("favorites side bar", [&] {
            if (frame_) frame_->onCommand(command);
        });
    });
    toolbar_.append(*button);
    // Kept so that updateButtons can reach each button; the toolbar owns the widget.
    buttons_.emplace_back(button, command);
}

void FavoritesPanel::updateButtons() {
    if (!frame_) return;
    for (const auto& [button, command] : buttons_)
        button->set_sensitive(frame_->commands().isEnabled(command));
}

void FavoritesPanel::reload() {
    guard("favorites side bar", [this] {
        view_.reload();
        updateButtons();
    });
}

void FavoritesPanel::detach() {
    frame_ = nullptr;
    view_.showStatus = nullptr;
    view_.detach();
}

}  // namespace velvane
