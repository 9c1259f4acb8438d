#pragma once
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

namespace velvane {

class CWindowManager;
class CommandSink;
class CommandTable;

// Back and Forward beside the address bar, each with a drop-down of the active page's history
// in that direction (nearest first). The buttons follow the active page's back and forward
// states; picking a history entry goes that many steps.
class NavigationButtons : public Gtk::Box {
  public:
    static constexpr int kMenuEntries = 10;
    static constexpr guint kUpdateMs = 250;

    NavigationButtons();
    ~NavigationButtons() override;

    // Follows the active page of windows; the buttons run their commands through sink.
    void attach(const CommandTable& table, CommandSink& sink, CWindowManager& windows);
    void detach();
    // Tooltips in the current language.
    void translate();
    // Sensitivity after the active page's states.
    void update();

    // The drop-down's entries for a direction, as shown: titles, or addresses for pages
    // without one.
    std::vector<std::string> entries(bool forward) const;
    // Goes steps entries back or forward in the active page (what picking entry steps does).
    void go(bool forward, int steps);
    // Opens the drop-down of a direction under its arrow; the menu shown, or null when the
    // history holds nothing there.
    Gtk::Menu* openMenu(bool forward);

    Gtk::Button& backButton() { return back_; }
    Gtk::Button& forwardButton() { return forward_; }

  private:
    bool enabled(bool forward) const;

    // Set while attached.
    const CommandTable* table_ = nullptr;
    CommandSink* sink_ = nullptr;
    CWindowManager* windows_ = nullptr;
    Gtk::Button back_;
    Gtk::Button backArrow_;
    Gtk::Button forward_;
    Gtk::Button forwardArrow_;
    std::unique_ptr<Gtk::Menu> menu_;
    sigc::connection timer_;
};

}  // namespace velvane
