#pragma once
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "gtk/SkinImages.h"
#include "windows/TabBarLayout.h"

namespace velvane {

struct AppSettings;
class CTabBar;
class TabBarController;
struct TabMouseEvent;

// The tab bar on screen: draws the tabs of the frame's tab bar in one of the three looks, lays
// them out in rows, and hands the mouse and dropped text to the tab bar's controller. It never
// takes the keyboard focus.
class TabBarWidget : public Gtk::DrawingArea {
  public:
    TabBarWidget();
    ~TabBarWidget() override;

    // Shows bar, whose mouse and drops controller carries out.
    void attach(CTabBar& bar, std::unique_ptr<TabBarController> controller,
                const AppSettings& settings, std::string skinFolder);
    // Lets go of the frame, which is about to go away.
    void detach();
    TabBarController* controller() { return controller_.get(); }

    // The look, colours, position and icons follow the settings again.
    void applySettings();
    // Loads the tab icons of the current skin again.
    void reloadIcons();
    // Lays the tabs out now; requests are normally merged into the next main-loop pass.
    void relayoutNow();
    // True when tabs point down from the top of the frame.
    bool atTop() const { return atTop_; }

    // Centre of tab index in the widget's own coordinates; false when the tab is not shown.
    bool tabCentre(int index, int& x, int& y) const;

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    void on_style_updated() override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_leave_notify_event(GdkEventCrossing* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;
    void on_drag_data_received(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                               const Gtk::SelectionData& data, guint info, guint time) override;

  private:
    struct StyleContexts;
    struct Colours {
        Gdk::RGBA unselectedFill, selectedFill, unselectedText, selectedText, separator;
    };

    void onBarChanged();
    bool onQueryTooltip(int x, int y, bool keyboardTooltip,
                        const Glib::RefPtr<Gtk::Tooltip>& tooltip);
    void deliver(const TabMouseEvent& event);
    int measureTabHeight();
    int naturalWidth(int index);
    Colours colours() const;
    void buildStyleContexts();

    void drawFlat(const Cairo::RefPtr<Cairo::Context>& cr, const Colours& colours);
    void drawNative(const Cairo::RefPtr<Cairo::Context>& cr, const Colours& colours);
    void drawContents(const Cairo::RefPtr<Cairo::Context>& cr, int index, const TabRect& rect,
                      bool selected, const Gdk::RGBA& textColour);
    void drawArrows(const Cairo::RefPtr<Cairo::Context>& cr);

    const AppSettings* settings_ = nullptr;  // set while attached
    std::string skinFolder_;
    CTabBar* bar_ = nullptr;
    std::unique_ptr<TabBarController> controller_;
    std::unique_ptr<StyleContexts> styles_;
    SkinImages icons_;
    sigc::connection layoutIdle_;
    sigc::connection resizeIdle_;
    Glib::RefPtr<Pango::Layout> textLayout_;
    std::unordered_map<std::string, int> textWidths_;
    int tabHeight_ = 0;
    int lastWidth_ = -1;
    int shownHeight_ = TabBarLayout::DefaultTabHeight + 4;
    int hover_ = -1;
    bool atTop_ = false;
};

}  // namespace velvane
