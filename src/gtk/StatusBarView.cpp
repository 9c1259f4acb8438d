/*
 * Builds the status bar: a text label, a secure icon, a ProgressPane, a row of toggle buttons from
 * kButtons, and an info label. Each button sends its command to the CommandSink given to attach.
 * Their enabled and checked states are read from the CommandTable by updateStates: right after
 * attach, after each click, and every 500 ms until detach or destruction. updating_ marks state
 * changes made by the code, so they are not sent back as commands. loadImages cuts the skin's
 * StatusTool.bmp into 12-pixel images, indexed by each entry's image field.
 */
#include "gtk/StatusBarView.h"

#include "gtk/SkinImages.h"
#include "platform/Guard.h"
#include "ui/CommandIds.h"
#include "ui/CommandLabel.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

// Width of each status tool image; their height is the strip's height.
constexpr int kImageSize = 12;

// image is the index into the cut StatusTool.bmp strip; separators carry -1.
struct StatusButton {
    int command;
    int image;
};

// The status tool bar in order; command 0 is a separator.
constexpr StatusButton kButtons[] = {
    {0, -1},
    {cmd::Collector, 4},
    {0, -1},
    {cmd::EnableFilter, 1},
    {cmd::WorkOffline, 0},
    {0, -1},
    {cmd::ActivateNewWindow, 2},
    {cmd::LinkInNewWindow, 3},
    {0, -1},
    {cmd::MouseDragPage, 5},
    {cmd::MouseGesture, 6},
    {0, -1},
};

// Takes a named colour from the widget's theme, or the fixed fallback when the theme doesn't
// define it.
Gdk::RGBA themeColour(Gtk::Widget& widget, const char* name, const char* fallback) {
    Gdk::RGBA colour;
    if (!widget.get_style_context()->lookup_color(name, colour)) colour.set(fallback);
    return colour;
}

}  // namespace

// Starts at the idle width; setProgress widens it while a page is loading.
ProgressPane::ProgressPane() {
    set_size_request(StatusBarView::kIdleWidth, -1);
}

void ProgressPane::setProgress(int percent) {
    // Any negative value means idle and is stored as -1; values over 100 are clamped, so 150 shows
    // as 100%.
    if (percent < 0) percent = -1;
    if (percent > 100) percent = 100;
    if (percent == percent_) return;
    // The width changes only between idle and loading, for example -1 to 30; going from 30 to 60
    // only redraws.
    const bool widthChanges = (percent < 0) != (percent_ < 0);
    percent_ = percent;
    if (widthChanges)
        set_size_request(percent < 0 ? StatusBarView::kIdleWidth : StatusBarView::kLoadingWidth,
                         -1);
    queue_draw();
}

bool ProgressPane::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    // When idle, nothing is drawn, but the draw is still reported as handled.
    if (percent_ < 0) return true;
    const int width = get_allocated_width();
    const int height = get_allocated_height();
    const Gdk::RGBA bar = themeColour(*this, "theme_selected_bg_color", "#3584e4");
    const Gdk::RGBA back = themeColour(*this, "theme_base_color", "#ffffff");
    // Filled width in pixels: at 40% of a 100-pixel pane, this is 40.0.
    const double filled = width * percent_ / 100.0;
    const std::string text = std::to_string(percent_) + "%";
    auto layout = create_pango_layout(text);
    int textWidth = 0;
    int textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    const double textX = (width - textWidth) / 2.0;
    const double textY = (height - textHeight) / 2.0;
    // Each part is drawn with its own clip: over the filled part the text takes the background
    // colour, over the rest the bar colour.
    const auto part = [&](double x0, double x1, const Gdk::RGBA& fill, const Gdk::RGBA& ink) {
        cr->save();
        cr->rectangle(x0, 0, x1 - x0, height);
        cr->clip();
        Gdk::Cairo::set_source_rgba(cr, fill);
        cr->paint();
        Gdk::Cairo::set_source_rgba(cr, ink);
        cr->move_to(textX, textY);
        layout->show_in_cairo_context(cr);
        cr->restore();
    };
    // The two calls swap the colours, so the centred text stays readable where the bar's edge
    // crosses it.
    part(0, filled, bar, back);
    part(filled, width, back, bar);
    return true;
}

StatusBarView::StatusBarView() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
    set_name("status-bar");
    set_size_request(-1, 20);
    text_.set_name("status-text");
    text_.set_xalign(0.0f);
    text_.set_ellipsize(Pango::ELLIPSIZE_END);
    text_.set_hexpand(true);
    text_.set_margin_start(4);
    secureIcon_.set_from_icon_name("channel-secure-symbolic", Gtk::ICON_SIZE_MENU);
    secureIcon_.set_no_show_all(true);
    info_.set_name("status-info");
    info_.set_xalign(0.0f);
    info_.set_no_show_all(true);
    pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(secureIcon_, Gtk::PACK_SHRINK);
    pack_start(progress_, Gtk::PACK_SHRINK);
    pack_start(toolbar_, Gtk::PACK_SHRINK);
    pack_start(info_, Gtk::PACK_SHRINK);
    for (const StatusButton& entry : kButtons) {
        Gtk::Widget* widget = nullptr;
        if (entry.command == 0) {
            // make_managed makes toolbar_ the owner that deletes these widgets.
            widget = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL);
            widget->set_margin_start(2);
            widget->set_margin_end(2);
        } else {
            auto* button = Gtk::make_managed<Gtk::ToggleButton>();
            button->set_relief(Gtk::RELIEF_NONE);
            button->set_focus_on_click(false);
            button->set_name("status-button-" + std::to_string(entry.command));
            // id is copied into the lambda, so each button sends its own command.
            const int id = entry.command;
            button->signal_toggled().connect([this, id] {
                // Toggles made by updateStates, and any toggle before attach, send nothing.
                if (updating_ || !sink_) return;
                guard("StatusBarView button", [&] { sink_->onCommand(id); });
                // States are read again at once, so a command that keeps or changes the checked
                // state corrects the button without waiting for the timer.
                updateStates();
            });
            widget = button;
        }
        toolbar_.pack_start(*widget, Gtk::PACK_SHRINK);
        // buttons_ keeps each entry's command and image index with its widget, for loadImages,
        // translate and updateStates.
        buttons_.push_back({entry.command, entry.image, widget});
    }
}

StatusBarView::~StatusBarView() {
    // The timer's lambda captures this, so it must be stopped before the view goes away.
    timer_.disconnect();
}

void StatusBarView::attach(const CommandTable& table, CommandSink& sink) {
    table_ = &table;
    sink_ = &sink;
    translate();
    updateStates();
    // Returning true keeps the timeout repeating until timer_ is disconnected.
    timer_ = Glib::signal_timeout().connect(
        [this] {
            updateStates();
            return true;
        },
        500);
}

void StatusBarView::detach() {
    timer_.disconnect();
    table_ = nullptr;
    sink_ = nullptr;
}

void StatusBarView::loadImages(const std::string& skinFolder, const std::string& skinName) {
    const std::string path = SkinImages::findSkinFile(skinFolder, skinName, "StatusTool.bmp");
    // A missing file gives an empty strip, so every button takes the fallback below.
    const SkinImages images = path.empty() ? SkinImages() : SkinImages::fromFile(path, kImageSize);
    for (const Button& button : buttons_) {
        auto* toggle = dynamic_cast<Gtk::ToggleButton*>(button.widget);
        if (!toggle) continue;
        const auto image = images.image(button.image);
        if (image) {
            toggle->set_image(*Gtk::make_managed<Gtk::Image>(image));
            toggle->set_label("");
        } else {
            // Without the skin's image the button still shows what it does.
            toggle->set_image(*Gtk::make_managed<Gtk::Image>());
            toggle->set_label(commandLabel(button.command).substr(0, 1));
        }
        // Images are shown even where GTK settings would hide button images.
        toggle->set_always_show_image(true);
    }
}

void StatusBarView::translate() {
    for (const Button& button : buttons_)
        if (button.command != 0) button.widget->set_tooltip_text(commandLabel(button.command));
}

void StatusBarView::updateStates() {
    if (!table_) return;
    updating_ = true;
    for (const Button& button : buttons_) {
        auto* toggle = dynamic_cast<Gtk::ToggleButton*>(button.widget);
        if (!toggle) continue;
        // A command the table doesn't know stays disabled and unchecked.
        const bool known = table_->isRegistered(button.command);
        toggle->set_sensitive(known && table_->isEnabled(button.command));
        const bool checked = known && table_->isChecked(button.command);
        // set_active is called only on a real change, since each change emits toggled.
        if (toggle->get_active() != checked) toggle->set_active(checked);
    }
    updating_ = false;
}

void StatusBarView::setText(const std::string& text) {
    text_.set_text(text);
}

void StatusBarView::setInfo(const std::string& text) {
    // Returns early when the text and visibility already match, so repeated calls don't reset the
    // size.
    if (info_.get_text() == text && info_.get_visible() == !text.empty()) return;
    info_.set_text(text);
    // As wide as its characters, each the width of a "0" (set_width_chars counts those).
    const int length = static_cast<int>(Glib::ustring(text).size());
    info_.set_width_chars(length);
    info_.set_max_width_chars(length);
    // Empty text hides the label; set_no_show_all keeps show_all from showing it again.
    info_.set_visible(!text.empty());
}

}  // namespace velvane
