#pragma once
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gtk/SkinImages.h"
#include "search/SearchBarView.h"

namespace velvane {

class CMainFrame;

// The search bar: the search box with the keyword history as its drop-down list, the Search
// button with the engine menu, one button per engine with an icon, and the highlight and find
// buttons. It shows and reports; the search logic decides.
class SearchBar : public Gtk::Box, public ISearchBarView {
  public:
    SearchBar();
    ~SearchBar() override;

    void attach(CMainFrame& frame);
    // The main frame goes away: the bar reports to nobody from now on.
    void detach();
    // Drops a run-time submenu (by its marker) down below a button.
    std::function<void(int marker, Gtk::Widget& anchor)> popupMenu;
    void translate();
    Gtk::Entry& entry() { return *combo_.get_entry(); }
    // The skin's "SearchBar.bmp" (0 search, 2 highlight, 3 find in page); a button whose image
    // the strip lacks keeps the theme's icon.
    void setSkinImages(const SkinImages& strip);
    Gtk::ComboBoxText& box() { return combo_; }

    // ISearchBarView
    std::string text() const override;
    void setText(const std::string& text) override;
    void focus() override;
    bool hasFocus() const override;
    void setItems(const std::vector<std::string>& items) override;
    void setEngines(const SearchEngineList& engines) override;

  private:
    void run(int id);
    void showEngineMenu();
    SearchBarDropTarget targetAt(int x, int y);
    void onDragDataReceived(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                            const Gtk::SelectionData& data, guint info, guint time);
    bool onEntryKeyPress(GdkEventKey* event);
    void watchPopup();
    static gboolean onPopupEvent(GtkWidget* menu, GdkEvent* event, gpointer self);

    CMainFrame* frame_ = nullptr;
    Gtk::ComboBoxText combo_{true};
    // The list's menu once its Delete key is taken (it lives as long as the box).
    GtkWidget* watchedPopup_ = nullptr;
    Gtk::Button searchButton_;
    Gtk::Button menuButton_;
    Gtk::Box engineBox_{Gtk::ORIENTATION_HORIZONTAL, 0};
    Gtk::Button highlightButton_;
    Gtk::Button findButton_;
    std::vector<std::pair<Gtk::Button*, int>> engineButtons_;
    std::vector<std::unique_ptr<Gtk::Widget>> owned_;
};

}  // namespace velvane
