/*
 * Draws the tabs of an attached CTabBar, keeps their layout current and turns pointer, scroll,
 * tooltip and drop events into calls on the tab bar's controller. After attach, every change the
 * bar reports goes through onBarChanged, which merges pending layout work into one high-priority
 * idle call of relayoutNow. relayoutNow measures tab heights and cached text widths, then asks for
 * a resize when the laid-out height moves. on_draw picks drawFlat or drawNative from the layout's
 * style and adds scroll arrows. The themed looks come from a chain of style contexts rebuilt
 * whenever the theme or the bar's position changes.
 */
#include "gtk/TabBarWidget.h"

#include <gdkmm/general.h>

#include <algorithm>

#include "app/settings/AppSettings.h"
#include "platform/Guard.h"
#include "windows/CTabBar.h"
#include "windows/CWindowManager.h"
#include "windows/TabBarController.h"
#include "windows/TabMouse.h"

namespace velvane {
namespace {

// Dark edge of the selected flat tab (a stored colour: red in the low byte).
constexpr int DarkEdge = 0x433F3E;
// The text starts clear of the icon when the tab shows one, near its left edge otherwise.
constexpr int TextLeftWithIcon = TabBarLayout::IconLeft + TabBarLayout::IconSize + 2;
constexpr int TextLeftWithoutIcon = TabBarLayout::IconLeft + 2;
constexpr int TextRightMargin = 3;

// -1 means the colour is unset and the fallback is used. Otherwise the low byte is red, the next
// green and the third blue, each widened to 16 bits by ×257: 0x0000FF gives red 65535 and green
// and blue 0.
Gdk::RGBA storedColour(int value, const Gdk::RGBA& fallback) {
    if (value == -1) return fallback;
    Gdk::RGBA colour;
    colour.set_rgba_u(static_cast<gushort>((value & 0xFF) * 257),
                      static_cast<gushort>(((value >> 8) & 0xFF) * 257),
                      static_cast<gushort>(((value >> 16) & 0xFF) * 257));
    return colour;
}

Gdk::RGBA rgba(const char* text) {
    return Gdk::RGBA(text);
}

// Empty or negative sizes are skipped, so callers may pass insets such as height - 8 on very small
// tabs without checking.
void fill(const Cairo::RefPtr<Cairo::Context>& cr, int x, int y, int width, int height,
          const Gdk::RGBA& colour) {
    if (width <= 0 || height <= 0) return;
    Gdk::Cairo::set_source_rgba(cr, colour);
    cr->rectangle(x, y, width, height);
    cr->fill();
}

// A style context for a node below parent, so that the theme draws notebook tabs and flat
// buttons for us as it draws real ones.
GtkStyleContext* childContext(GtkStyleContext* parent, GType type, const char* name,
                              std::initializer_list<const char*> classes) {
    // The parent's path is extended by one element and the name and classes are set on that last
    // element (index -1). The returned context is a new reference that the caller must unref.
    GtkWidgetPath* path = gtk_widget_path_copy(gtk_style_context_get_path(parent));
    gtk_widget_path_append_type(path, type);
    gtk_widget_path_iter_set_object_name(path, -1, name);
    // The theme matches a node's own classes on its context and its ancestors' on the path.
    for (const char* styleClass : classes) gtk_widget_path_iter_add_class(path, -1, styleClass);
    GtkStyleContext* context = gtk_style_context_new();
    gtk_style_context_set_path(context, path);
    gtk_style_context_set_parent(context, parent);
    for (const char* styleClass : classes) gtk_style_context_add_class(context, styleClass);
    // The scale is copied from the parent so that themed images and borders match the widget on
    // high-density screens.
    gtk_style_context_set_scale(context, gtk_style_context_get_scale(parent));
    gtk_widget_path_unref(path);
    return context;
}

}  // namespace

// The chain mirrors the node tree of a real notebook: notebook > header > tabs > tab. The header
// carries "top" or "bottom", so the theme shapes tabs for the bar's side. The flat toggle button
// hangs directly below the widget and serves the button style and the scroll arrows.
struct TabBarWidget::StyleContexts {
    StyleContexts(GtkStyleContext* widget, bool atTop) {
        notebook = childContext(widget, GTK_TYPE_NOTEBOOK, "notebook", {});
        header = childContext(notebook, G_TYPE_NONE, "header", {atTop ? "top" : "bottom"});
        tabs = childContext(header, G_TYPE_NONE, "tabs", {});
        tab = childContext(tabs, G_TYPE_NONE, "tab", {});
        button = childContext(widget, GTK_TYPE_BUTTON, "button", {"flat", "toggle"});
    }
    ~StyleContexts() {
        // Released child first, in the reverse order of creation.
        for (GtkStyleContext* context : {button, tab, tabs, header, notebook})
            g_object_unref(context);
    }
    // Not copyable, so no two owners ever unref the same contexts.
    StyleContexts(const StyleContexts&) = delete;
    StyleContexts& operator=(const StyleContexts&) = delete;

    GtkStyleContext* notebook = nullptr;
    GtkStyleContext* header = nullptr;
    GtkStyleContext* tabs = nullptr;
    GtkStyleContext* tab = nullptr;
    GtkStyleContext* button = nullptr;
};

TabBarWidget::TabBarWidget() {
    set_name("tab-bar");
    set_can_focus(false);
    set_has_tooltip(true);
    // The tooltip handler is connected ahead of the default handler, since it decides alone
    // whether a tab tooltip is shown.
    signal_query_tooltip().connect(sigc::mem_fun(*this, &TabBarWidget::onQueryTooltip), false);
    // These masks are what let the press, release, motion, leave and scroll handlers below receive
    // events at all.
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
               Gdk::LEAVE_NOTIFY_MASK | Gdk::SCROLL_MASK);
    set_hexpand(true);
    std::vector<Gtk::TargetEntry> targets{
        Gtk::TargetEntry("text/uri-list"), Gtk::TargetEntry("UTF8_STRING"),
        Gtk::TargetEntry("text/plain;charset=utf-8"), Gtk::TargetEntry("text/plain"),
        Gtk::TargetEntry("STRING")};
    // With DEST_DEFAULT_ALL the toolkit handles drag motion, highlighting and fetching the data
    // itself; the result arrives in on_drag_data_received.
    drag_dest_set(targets, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_COPY | Gdk::ACTION_LINK);
}

TabBarWidget::~TabBarWidget() {
    // A pending idle holds a pointer to this widget, so it must not outlive it.
    layoutIdle_.disconnect();
    resizeIdle_.disconnect();
}

void TabBarWidget::attach(CTabBar& bar, std::unique_ptr<TabBarController> controller,
                          const AppSettings& settings, std::string skinFolder) {
    // Detaching first clears the previous bar's changed callback, so an old bar never calls into
    // this widget.
    detach();
    settings_ = &settings;
    skinFolder_ = std::move(skinFolder);
    bar_ = &bar;
    controller_ = std::move(controller);
    controller_->showDragCursor = [this](bool drag) {
        // Before the widget is realized there is no window and the cursor change is skipped. An
        // empty cursor returns to the parent window's cursor.
        if (auto window = get_window())
            window->set_cursor(drag ? Gdk::Cursor::create(get_display(), "grabbing")
                                    : Glib::RefPtr<Gdk::Cursor>());
    };
    bar_->changed = [this] { onBarChanged(); };
    // Called last because applySettings dereferences both controller_ and bar_.
    applySettings();
}

void TabBarWidget::detach() {
    // The idle is disconnected before bar_ is cleared, so no layout pass is left pending for a bar
    // that is gone.
    layoutIdle_.disconnect();
    resizeIdle_.disconnect();
    if (bar_) bar_->changed = nullptr;
    controller_.reset();
    bar_ = nullptr;
    settings_ = nullptr;
}

void TabBarWidget::applySettings() {
    if (!settings_) return;
    // Only tabPos 1 puts the bar at the top; any other value counts as bottom.
    const bool top = (*settings_).tabPos == 1;
    // The contexts are rebuilt only when needed, because the header's "top" or "bottom" class
    // depends on the position.
    if (top != atTop_ || !styles_) {
        atTop_ = top;
        buildStyleContexts();
    }
    reloadIcons();
    controller_->applySettings();
    bar_->requestLayout(TabRelayout::NewWidthAndHeight);
}

void TabBarWidget::reloadIcons() {
    if (!settings_) return;
    // The tab icons come from the skin's "TaskBar.bmp"; a redraw shows them at once.
    icons_ = SkinImages::load(skinFolder_, (*settings_).skinName, "TaskBar.bmp");
    queue_draw();
}

void TabBarWidget::buildStyleContexts() {
    styles_ = std::make_unique<StyleContexts>(get_style_context()->gobj(), atTop_);
}

void TabBarWidget::on_style_updated() {
    Gtk::DrawingArea::on_style_updated();
    // A theme or font change invalidates the contexts, the Pango layout (its font) and every
    // cached text width, so width and height are laid out afresh.
    buildStyleContexts();
    textLayout_.reset();
    textWidths_.clear();
    if (bar_) bar_->requestLayout(TabRelayout::NewWidthAndHeight);
}

// ---- layout

void TabBarWidget::onBarChanged() {
    // The connected() check merges any number of changes before the idle runs into a single
    // relayoutNow.
    if (bar_ && bar_->layoutPending() && !layoutIdle_.connected()) {
        // Ahead of drawing, so that a pass of changes is drawn once, laid out.
        layoutIdle_ = Glib::signal_idle().connect(
            [this] {
                relayoutNow();
                return false;
            },
            Glib::PRIORITY_HIGH_IDLE);
    }
    queue_draw();
}

int TabBarWidget::measureTabHeight() {
    if (!textLayout_) textLayout_ = create_pango_layout("");
    // drawContents leaves a width and ellipsis on the shared layout; -1 removes the width, so the
    // full unwrapped size is measured.
    textLayout_->set_width(-1);
    // "Ag" spans both ascender and descender, giving the full line height.
    textLayout_->set_text("Ag");
    int width = 0;
    int height = 0;
    textLayout_->get_pixel_size(width, height);
    const int iconHeight = TabBarLayout::IconTop + TabBarLayout::IconSize + 2;
    // Text 17 px high yields 23; the result is never below DefaultTabHeight nor below the icon's
    // bottom plus 2.
    return std::max({TabBarLayout::DefaultTabHeight, height + 6, iconHeight});
}

int TabBarWidget::naturalWidth(int index) {
    const std::string& text = bar_->item(index).text;
    // Widths are cached per text only; the icon's effect is added afterwards, so one title shared
    // by tabs with and without icons is measured once.
    auto found = textWidths_.find(text);
    if (found == textWidths_.end()) {
        if (!textLayout_) textLayout_ = create_pango_layout("");
        textLayout_->set_width(-1);
        textLayout_->set_text(text);
        int width = 0;
        int height = 0;
        textLayout_->get_pixel_size(width, height);
        // Titles come and go while pages load: keep the cache from growing without end.
        if (textWidths_.size() > 4096) textWidths_.clear();
        found = textWidths_.emplace(text, width).first;
    }
    const int textLeft = bar_->shownIcon(index) >= 0 ? TextLeftWithIcon : TextLeftWithoutIcon;
    // For a 100 px title on a tab without an icon the result is IconLeft + 2 + 100 + 3 + 2 =
    // IconLeft + 107.
    return textLeft + found->second + TextRightMargin + 2;
}

void TabBarWidget::relayoutNow() {
    // A direct call cancels the pending idle, so the work is not done twice.
    layoutIdle_.disconnect();
    if (!bar_) return;
    // A failed layout keeps the last one.
    guard("TabBarWidget::relayoutNow", [&] {
        controller_->applySettings();
        tabHeight_ = measureTabHeight();
        TabBarLayout::Options options = bar_->layout().options();
        if (options.tabHeight != tabHeight_) {
            options.tabHeight = tabHeight_;
            bar_->layout().setOptions(options);
        }
        // The callback gives the layout each tab's natural width while it places the tabs within
        // the allocated width.
        bar_->relayout(get_allocated_width(), 1, [this](int index) { return naturalWidth(index); });
    });
    // Any idle scheduled by change callbacks fired during this pass is dropped, since the pass has
    // just run.
    layoutIdle_.disconnect();
    const int height = bar_->layout().height();
    if (height != shownHeight_) {
        shownHeight_ = height;
        // The preferred height comes from shownHeight_, so only a changed height needs a new size
        // negotiation.
        queue_resize();
    }
    queue_draw();
}

void TabBarWidget::get_preferred_height_vfunc(int& minimum, int& natural) const {
    // Minimum and natural are both the last laid-out height (DefaultTabHeight + 4 before the first
    // layout).
    minimum = natural = shownHeight_;
}

void TabBarWidget::get_preferred_width_vfunc(int& minimum, int& natural) const {
    // The bar takes the width it is given and wraps or scrolls its tabs in it.
    minimum = 1;
    natural = 1;
}

void TabBarWidget::on_size_allocate(Gtk::Allocation& allocation) {
    Gtk::DrawingArea::on_size_allocate(allocation);
    // Only width changes ask for a relayout; the height is the layout's own result.
    if (allocation.get_width() != lastWidth_) {
        lastWidth_ = allocation.get_width();
        if (bar_) bar_->requestLayout(TabRelayout::NewWidth);
    }
}

bool TabBarWidget::tabCentre(int index, int& x, int& y) const {
    // The index has to be valid both in the bar and in its last layout, which can lag behind the
    // bar until the next relayout.
    if (!bar_ || index < 0 || index >= bar_->count() || index >= bar_->layout().count())
        return false;
    const TabRect& rect = bar_->layout().rect(index);
    // A tab of zero width, or one whose centre lies at or beyond the clip edge, counts as not
    // shown.
    if (rect.width <= 0 || rect.x + rect.width / 2 >= bar_->layout().clipRight()) return false;
    x = rect.x + rect.width / 2;
    y = rect.y + rect.height / 2;
    return true;
}

// ---- drawing

TabBarWidget::Colours TabBarWidget::colours() const {
    // Named theme colours are looked up with fixed fallbacks; stored setting colours override them
    // unless they are -1, while the selected fill always stays the theme face. Needs settings_,
    // which is set for as long as bar_ is.
    const auto context = get_style_context();
    auto themed = [&](const char* name, const char* fallback) {
        Gdk::RGBA colour;
        return context->lookup_color(name, colour) ? colour : rgba(fallback);
    };
    const Gdk::RGBA face = themed("theme_bg_color", "#ededed");
    const Gdk::RGBA grey = themed("insensitive_fg_color", "#8b8e8f");
    const Gdk::RGBA text = themed("theme_fg_color", "#2e3436");
    const AppSettings& s = (*settings_);
    Colours colours;
    colours.unselectedFill = storedColour(s.unSelColor, face);
    colours.selectedFill = face;
    colours.unselectedText = storedColour(s.unSelFontColor, grey);
    colours.selectedText = storedColour(s.selFontColor, text);
    colours.separator = storedColour(s.sepColor, grey);
    return colours;
}

bool TabBarWidget::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    // Until attached and styled nothing is drawn; returning true stops further draw handlers
    // either way.
    if (!bar_ || !styles_) return true;
    // Nothing drawn is better than an error escaping into the toolkit.
    guard("TabBarWidget::on_draw", [&] {
        if (!textLayout_) textLayout_ = create_pango_layout("");
        const Colours palette = colours();
        if (bar_->layout().options().style == TabStyle::Flat) {
            drawFlat(cr, palette);
        } else {
            drawNative(cr, palette);
        }
        // Arrows are drawn last so that they cover any tab under them.
        drawArrows(cr);
    });
    return true;
}

void TabBarWidget::drawContents(const Cairo::RefPtr<Cairo::Context>& cr, int index,
                                const TabRect& rect, bool selected, const Gdk::RGBA& textColour) {
    // The button style moves contents 1 px right and centres the icon vertically; the tab styles
    // put the icon at IconTop, 1 px lower on the selected tab.
    const bool buttons = bar_->layout().options().style == TabStyle::FlatButton;
    const int left = rect.x + (buttons ? 1 : 0);
    const auto icon = icons_.image(bar_->shownIcon(index));
    if (icon) {
        const int iconY = buttons ? rect.y + (rect.height - icons_.height()) / 2
                                  : rect.y + TabBarLayout::IconTop + (selected ? 1 : 0);
        Gdk::Cairo::set_source_pixbuf(cr, icon, left + TabBarLayout::IconLeft, iconY);
        cr->rectangle(left + TabBarLayout::IconLeft, iconY, icons_.width(), icons_.height());
        cr->fill();
    }
    const int textX = left + (icon ? TextLeftWithIcon : TextLeftWithoutIcon);
    // The text box runs from textX to the tab's right edge less TextRightMargin; when nothing is
    // left, no text is drawn.
    const int textWidth = rect.x + rect.width - TextRightMargin - textX;
    if (textWidth <= 0) return;
    textLayout_->set_text(bar_->item(index).text);
    // One line either way: cut with an ellipsis, or simply clipped at the tab's edge.
    const bool dots = (*settings_).showDot != 0;
    textLayout_->set_width(dots ? textWidth * PANGO_SCALE : -1);
    textLayout_->set_ellipsize(dots ? Pango::ELLIPSIZE_END : Pango::ELLIPSIZE_NONE);
    int width = 0;
    int height = 0;
    textLayout_->get_pixel_size(width, height);
    cr->save();
    // The clip keeps unellipsized text inside its box and is undone by the restore below.
    cr->rectangle(textX, rect.y, textWidth, rect.height);
    cr->clip();
    Gdk::Cairo::set_source_rgba(cr, textColour);
    // The text is centred vertically from its measured pixel height.
    cr->move_to(textX, rect.y + (rect.height - height) / 2);
    textLayout_->show_in_cairo_context(cr);
    cr->restore();
}

void TabBarWidget::drawFlat(const Cairo::RefPtr<Cairo::Context>& cr, const Colours& palette) {
    const int width = get_allocated_width();
    const int height = get_allocated_height();
    const TabBarLayout& layout = bar_->layout();
    // The page lies above the tabs when the bar is at the bottom.
    const bool pageAbove = !atTop_;
    const Gdk::RGBA white = rgba("#ffffff");
    const Gdk::RGBA dark = storedColour(DarkEdge, white);

    fill(cr, 0, 0, width, height, palette.unselectedFill);
    cr->save();
    // Tabs are clipped at clipRight, so none spills into the area right of it.
    cr->rectangle(0, 0, layout.clipRight(), height);
    cr->clip();
    const int count = std::min(bar_->count(), layout.count());
    const int selected = bar_->selected();
    auto drawTab = [&](int index) {
        // A copy, since the rectangle is grown for drawing while the layout keeps its own.
        TabRect r = layout.rect(index);
        if (r.width <= 0) return;
        const bool isSelected = index == selected;
        // Away from the page by 2; the selected tab also 1 towards it, joining the page.
        if (pageAbove) {
            // With the page above, a 20 px tab grows to 22, and the selected one to y - 1 and 23,
            // reaching into the page.
            r.height += 2;
            if (isSelected) {
                r.y -= 1;
                r.height += 1;
            }
        } else {
            r.y -= 2;
            r.height += 2 + (isSelected ? 1 : 0);
        }
        fill(cr, r.x, r.y, r.width, r.height,
             isSelected ? palette.selectedFill : palette.unselectedFill);
        drawContents(cr, index, r, isSelected,
                     isSelected ? palette.selectedText : palette.unselectedText);
        if (!isSelected) {
            // An unselected tab gets only a 1 px separator at its right edge, inset by 4 at top
            // and bottom.
            fill(cr, r.x + r.width - 1, r.y + 4, 1, r.height - 8, palette.separator);
            return;
        }
        // The selected tab is framed: white on the left, dark on the right, and on the side away
        // from the page a dark bottom or a white top.
        fill(cr, r.x, r.y, 1, r.height, white);
        if (pageAbove) {
            fill(cr, r.x, r.y + r.height - 1, r.width, 1, dark);
        } else {
            fill(cr, r.x, r.y, r.width, 1, white);
        }
        fill(cr, r.x + r.width - 1, r.y, 1, r.height, dark);
    };
    // Unselected tabs are drawn last to first, and the selected one after them all, so its frame
    // lies over its neighbours.
    for (int i = count - 1; i >= 0; --i)
        if (i != selected) drawTab(i);
    if (selected >= 0 && selected < count) drawTab(selected);
    cr->restore();
    // The border along the page.
    if (atTop_) {
        fill(cr, 0, height - 1, width, 1, white);
    } else {
        fill(cr, 0, 0, width, 1, rgba("#000000"));
    }
}

void TabBarWidget::drawNative(const Cairo::RefPtr<Cairo::Context>& cr, const Colours& palette) {
    const int width = get_allocated_width();
    const int height = get_allocated_height();
    const TabBarLayout& layout = bar_->layout();
    const bool buttons = layout.options().style == TabStyle::FlatButton;
    const AppSettings& s = (*settings_);
    GtkStyleContext* widgetContext = get_style_context()->gobj();
    gtk_render_background(widgetContext, cr->cobj(), 0, 0, width, height);
    if (!buttons) {
        // Tab styles first draw the notebook header's background and frame behind the tabs; the
        // button style draws only the widget background.
        gtk_render_background(styles_->header, cr->cobj(), 0, 0, width, height);
        gtk_render_frame(styles_->header, cr->cobj(), 0, 0, width, height);
    }
    cr->save();
    cr->rectangle(0, 0, layout.clipRight(), height);
    cr->clip();
    const int count = std::min(bar_->count(), layout.count());
    const int selected = bar_->selected();
    auto drawTab = [&](int index) {
        TabRect r = layout.rect(index);
        if (r.width <= 0) return;
        const bool isSelected = index == selected;
        GtkStyleContext* context = buttons ? styles_->button : styles_->tab;
        // Selected tabs draw as checked and the tab under the pointer (hover_) as prelit.
        const GtkStateFlags state = isSelected        ? GTK_STATE_FLAG_CHECKED
                                    : index == hover_ ? GTK_STATE_FLAG_PRELIGHT
                                                      : GTK_STATE_FLAG_NORMAL;
        // Set directly: a saved context would no longer match the theme's tab rules.
        gtk_style_context_set_state(context, state);
        if (buttons) {
            gtk_render_background(context, cr->cobj(), r.x, r.y + 1, r.width, r.height - 2);
            gtk_render_frame(context, cr->cobj(), r.x, r.y + 1, r.width, r.height - 2);
        } else {
            if (!isSelected) {
                // An unselected tab reaches 1 further left and 2 further towards the page.
                r.x -= 1;
                r.width += 1;
                if (!atTop_) r.y -= 2;
                r.height += 2;
            }
            gtk_render_background(context, cr->cobj(), r.x, r.y, r.width, r.height);
            gtk_render_frame(context, cr->cobj(), r.x, r.y, r.width, r.height);
            if (s.unSelColor != -1 && !isSelected)
                fill(cr, r.x + 2, r.y + 2, r.width - 4, r.height - 4, palette.unselectedFill);
        }
        GdkRGBA themed;
        gtk_style_context_get_color(context, state, &themed);
        const int chosen = isSelected ? s.selFontColor : s.unSelFontColor;
        // Buttons always use the theme's text colour; tabs use it only when the matching setting
        // is -1.
        const Gdk::RGBA textColour =
            buttons || chosen == -1 ? Gdk::RGBA(&themed, true)
                                    : (isSelected ? palette.selectedText : palette.unselectedText);
        drawContents(cr, index, r, isSelected, textColour);
        // The contexts are shared by every tab and by drawArrows, so the state is put back after
        // each tab.
        gtk_style_context_set_state(context, GTK_STATE_FLAG_NORMAL);
    };
    for (int i = count - 1; i >= 0; --i)
        if (i != selected) drawTab(i);
    if (selected >= 0 && selected < count) drawTab(selected);
    cr->restore();
}

void TabBarWidget::drawArrows(const Cairo::RefPtr<Cairo::Context>& cr) {
    const TabBarLayout& layout = bar_->layout();
    // Arrows appear only while the layout scrolls; -1 is the left arrow and 1 the right.
    if (!layout.scrolls()) return;
    GtkStyleContext* context = styles_->button;
    for (int direction : {-1, 1}) {
        const TabRect r = layout.arrowRect(direction);
        gtk_render_background(context, cr->cobj(), r.x, r.y, r.width, r.height);
        gtk_render_frame(context, cr->cobj(), r.x, r.y, r.width, r.height);
        // For a 20×24 arrow box the arrow is 14 px, centred with 3 px on each side.
        const int size = std::min(r.width, r.height) - 6;
        // The toolkit measures arrow angles clockwise from up, so 1.5π points left and 0.5π right.
        const double angle = direction < 0 ? 1.5 * G_PI : 0.5 * G_PI;
        gtk_render_arrow(context, cr->cobj(), angle, r.x + (r.width - size) / 2.0,
                         r.y + (r.height - size) / 2.0, size);
    }
}

// ---- mouse, tooltips, drops

void TabBarWidget::deliver(const TabMouseEvent& event) {
    // Without a controller events are dropped.
    if (!controller_) return;
    // A failing action ends there; the bar stays usable.
    guard("TabBarWidget::deliver", [&] { controller_->handle(event); });
}

bool TabBarWidget::on_button_press_event(GdkEventButton* event) {
    const bool control = (event->state & GDK_CONTROL_MASK) != 0;
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    // The toolkit reports a double click as two ordinary presses followed by a 2BUTTON_PRESS, so
    // the controller sees both presses and then the double click; triple clicks are ignored.
    if (event->type == GDK_BUTTON_PRESS) {
        deliver(TabMouseEvent::press(static_cast<int>(event->button), x, y, control));
    } else if (event->type == GDK_2BUTTON_PRESS) {
        deliver(TabMouseEvent::doubleClick(static_cast<int>(event->button), x, y));
    }
    // Returning true consumes the event.
    return true;
}

bool TabBarWidget::on_button_release_event(GdkEventButton* event) {
    const bool control = (event->state & GDK_CONTROL_MASK) != 0;
    deliver(TabMouseEvent::release(static_cast<int>(event->button), static_cast<int>(event->x),
                                   static_cast<int>(event->y), control));
    return true;
}

bool TabBarWidget::on_motion_notify_event(GdkEventMotion* event) {
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    deliver(TabMouseEvent::move(x, y));
    const int over = bar_ ? bar_->hitTest(x, y) : -1;
    // Redraws only when the hovered tab changes; hover_ feeds the prelit state in drawNative.
    if (over != hover_) {
        hover_ = over;
        queue_draw();
    }
    return true;
}

bool TabBarWidget::on_leave_notify_event(GdkEventCrossing*) {
    deliver(TabMouseEvent{TabMouseEvent::Kind::Leave});
    if (hover_ != -1) {
        hover_ = -1;
        queue_draw();
    }
    // False lets other handlers see the leave as well.
    return false;
}

bool TabBarWidget::on_scroll_event(GdkEventScroll* event) {
    int steps = 0;
    // Up is +1 and down is -1; other directions yield no step and nothing is delivered.
    if (event->direction == GDK_SCROLL_UP) steps = 1;
    if (event->direction == GDK_SCROLL_DOWN) steps = -1;
    if (steps != 0)
        deliver(TabMouseEvent::wheelTurn(steps, static_cast<int>(event->x),
                                         static_cast<int>(event->y)));
    return true;
}

bool TabBarWidget::onQueryTooltip(int x, int y, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
    if (!bar_) return false;
    const int index = bar_->hitTest(x, y);
    if (index < 0) return false;
    tooltip->set_text(bar_->item(index).tooltip);
    const TabRect& r = bar_->layout().rect(index);
    // The tip area ties the tooltip to this tab, so moving onto another tab asks again.
    tooltip->set_tip_area(Gdk::Rectangle(r.x, r.y, r.width, r.height));
    return true;
}

void TabBarWidget::on_drag_data_received(const Glib::RefPtr<Gdk::DragContext>& context, int x,
                                         int y, const Gtk::SelectionData& data, guint, guint time) {
    std::string text;
    guard("TabBarWidget::on_drag_data_received", [&] {
        const auto uris = data.get_uris();
        // The first URI wins; otherwise the plain text of the drop is used.
        text = !uris.empty() ? std::string(uris.front()) : std::string(data.get_text());
        if (controller_ && !text.empty()) controller_->drop(text, x, y);
    });
    // Success is reported only when some text was found; the source is never asked to delete its
    // data.
    context->drag_finish(!text.empty(), false, time);
}

}  // namespace velvane
