#pragma once
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gtk/SkinImages.h"
#include "ui/ToolBarCatalogue.h"

namespace velvane {

class CommandTable;
class CommandSink;

// The main tool bar: the buttons of the stored order with their skin images (grey when
// disabled, coloured under the pointer, coloured or grey otherwise after ColorIcon), labels
// after TextLabel and drop-down arrows whose menus the main window supplies.
class ToolBarView : public Gtk::Toolbar {
  public:
    ToolBarView();
    ~ToolBarView() override;

    void attach(const CommandTable& table, CommandSink& sink);
    void detach();
    // The strips of the skin for the look's image size.
    void loadImages(const std::string& skinFolder, const std::string& skinName,
                    const ToolBarLook& look);
    // Removes every button and adds the catalogue entries in order.
    void build(const std::vector<int>& buttons, const ToolBarLook& look);
    void updateStates();

    // Fills the drop-down menu of a command; false when the command has none now.
    // Fills the drop-down menu of a command (the menu is emptied first by the filler).
    std::function<bool(Gtk::Menu& menu, int command)> fillDropDown;
    // Whether a command's drop-down has a menu to open; a button without one shows no arrow.
    std::function<bool(int command)> hasDropDown;

    // The commands of the buttons, in order (0 for a separator).
    std::vector<int> commands() const;
    // The first button's image as shown now (for checks of the skin in use).
    Glib::RefPtr<Gdk::Pixbuf> imageOf(int command) const;

  private:
    struct Button {
        int command = 0;
        int image = -1;
        Gtk::ToolItem* item = nullptr;
        Gtk::Image* picture = nullptr;
        bool hot = false;
        std::unique_ptr<Gtk::Menu> menu;
    };
    void showImage(Button& button);

    const CommandTable* table_ = nullptr;
    CommandSink* sink_ = nullptr;
    SkinImages colour_;
    SkinImages grey_;
    ToolBarLook look_;
    std::vector<std::unique_ptr<Button>> buttons_;
    sigc::connection timer_;
};

}  // namespace velvane
