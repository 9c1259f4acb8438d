#pragma once
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "navigation/AddressBarView.h"

namespace velvane {

class CAddressController;
class IDialogs;

// The address bar: "Up" with the drop-down of parent pages, the address field with completion
// and the drop-down list of typed addresses, and "Go". It shows and reports; the address logic
// decides.
class AddressBar : public Gtk::Box, public IAddressBarView {
  public:
    AddressBar();
    ~AddressBar() override;

    // Connects the bar to the address logic, the window it lives in (its keys are looked at
    // before the window's accelerators) and the dialogs the logic asks for.
    void attach(CAddressController& controller, Gtk::Window& window, IDialogs& dialogs);
    // Lets go of the address logic before it goes away.
    void detach();
    // Runs a command of the main frame (Up and its drop-down).
    std::function<void(int id)> runCommand;
    // Puts the keyboard focus into the active page.
    std::function<void()> focusActivePage;
    // The Go button's drop-down menu, below the anchor.
    std::function<void(Gtk::Widget& anchor)> showGoMenu;

    // Texts of the label, the button and the tooltips, after a language change.
    void translate();
    Gtk::Entry& entry() { return entry_; }

    // IAddressBarView
    std::string text() const override;
    void setText(const std::string& text) override;
    void focus() override;
    bool listOpen() const override;
    void toggleList() override;
    void setItems(const std::vector<std::string>& items) override;
    void focusPage() override;

    // The skin's images: the go button's, and the one in front of each address in the list
    // (empty: none).
    void setSkinImages(Glib::RefPtr<Gdk::Pixbuf> go, Glib::RefPtr<Gdk::Pixbuf> listItem);

  private:
    class ListColumns : public Gtk::TreeModelColumnRecord {
      public:
        ListColumns() {
            add(icon);
            add(text);
        }
        Gtk::TreeModelColumn<Glib::RefPtr<Gdk::Pixbuf>> icon;
        Gtk::TreeModelColumn<Glib::ustring> text;
    };

    bool onWindowKeyPress(GdkEventKey* event);
    bool onListKeyPress(GdkEventKey* event);
    void onListRowActivated(const Gtk::TreePath& path, Gtk::TreeViewColumn* column);
    void onListCursorChanged();
    void onEntryChanged();
    void go(unsigned state);
    void showUpMenu();
    void openList();
    void closeList();
    int cursorRow() const;
    void onDragDataReceived(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                            const Gtk::SelectionData& data, guint info, guint time);

    CAddressController* controller_ = nullptr;
    Gtk::Window* window_ = nullptr;
    Gtk::Button upButton_;
    Gtk::Button upListButton_;
    Gtk::Label label_;
    Gtk::Entry entry_;
    Gtk::Button listButton_;
    Gtk::Button goButton_;
    Gtk::Button goMenuButton_;
    Gtk::Popover listPopover_;
    Gtk::ScrolledWindow listScroller_;
    Gtk::TreeView listView_;
    ListColumns columns_;
    Glib::RefPtr<Gdk::Pixbuf> listItemImage_;
    Glib::RefPtr<Gtk::ListStore> listStore_;
    Glib::RefPtr<Gtk::ListStore> completionStore_;
    Glib::RefPtr<Gtk::EntryCompletion> completion_;
    std::unique_ptr<Gtk::Menu> upMenu_;
    std::vector<std::string> items_;
    // Set while the bar changes the field itself, so that completion is not asked for.
    bool settingText_ = false;
};

}  // namespace velvane
