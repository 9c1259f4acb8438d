/*
 * Wraps one page widget in a movable, resizable window frame: a caption bar with a title and three
 * buttons above the page, inside a shadowed border. The frame never changes its own position, size
 * or state; it only reports what the user asks for through the public callbacks, and the owner
 * answers by calling setState or by placing the frame. A left press on the caption starts a move
 * drag, and a left press near the right or bottom edge starts a resize drag. Each motion then
 * reports a new position or size, measured from the rectangle saved at the press, until the button
 * is released. The page's visibility depends on both the state and setContentVisible.
 */
#include "gtk/PageFrame.h"

namespace velvane {
namespace {

// Strips the button's relief and keeps it from taking focus, so clicking a caption button does not
// pull the keyboard focus away from the page. Returns the same button so it can be packed in the
// same expression.
Gtk::Button& styled(Gtk::Button& button, const char* text, const char* name) {
    button.set_label(text);
    button.set_name(name);
    button.set_relief(Gtk::RELIEF_NONE);
    button.set_focus_on_click(false);
    button.set_can_focus(false);
    return button;
}

}  // namespace

PageFrame::PageFrame(Gtk::Widget& content) : content_(content) {
    get_style_context()->add_class("page-frame");
    title_.set_xalign(0.0f);
    title_.set_ellipsize(Pango::ELLIPSIZE_END);
    title_.set_hexpand(true);
    title_.set_margin_start(4);
    caption_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
    caption_.pack_start(styled(minimize_, "\xE2\x80\x93", "page-minimize"), Gtk::PACK_SHRINK);
    caption_.pack_start(styled(maximize_, "\xE2\x96\xA1", "page-maximize"), Gtk::PACK_SHRINK);
    caption_.pack_start(styled(close_, "\xC3\x97", "page-close"), Gtk::PACK_SHRINK);
    captionBox_.add(caption_);
    captionBox_.get_style_context()->add_class("page-caption");
    // The caption needs press, release and motion events of its own to run a move drag.
    captionBox_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
                           Gdk::POINTER_MOTION_MASK);
    box_.pack_start(captionBox_, Gtk::PACK_SHRINK);
    content_.set_hexpand(true);
    content_.set_vexpand(true);
    box_.pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
    border_.set_shadow_type(Gtk::SHADOW_OUT);
    border_.add(box_);
    add(border_);
    // The frame itself takes these events for presses on the border and for drags.
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);

    // Only asks for the change: state_ stays as it is until the owner calls setState. A minimised
    // frame asks for Restored, and any other state asks for Minimized.
    minimize_.signal_clicked().connect([this] {
        if (stateRequested)
            stateRequested(state_ == PageState::Minimized ? PageState::Restored
                                                          : PageState::Minimized);
    });
    maximize_.signal_clicked().connect([this] {
        if (stateRequested) stateRequested(PageState::Maximized);
    });
    close_.signal_clicked().connect([this] {
        if (closeRequested) closeRequested();
    });
    captionBox_.signal_button_press_event().connect(
        sigc::mem_fun(*this, &PageFrame::onCaptionPress));
    signal_button_press_event().connect(sigc::mem_fun(*this, &PageFrame::onBorderPress));
    // Motion and release are connected on both the frame and the caption, so a drag gets its
    // events whichever of the two widgets the press started on.
    signal_motion_notify_event().connect(sigc::mem_fun(*this, &PageFrame::onMotion));
    captionBox_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &PageFrame::onMotion));
    signal_button_release_event().connect(sigc::mem_fun(*this, &PageFrame::onRelease));
    captionBox_.signal_button_release_event().connect(sigc::mem_fun(*this, &PageFrame::onRelease));
    // A click into the page of a frame behind the others brings it forward; the page still
    // gets the click.
    contentPress_ = content_.signal_button_press_event().connect(
        sigc::mem_fun(*this, &PageFrame::onContentPress), false);
    show_all();
    // Sets the first button's label to match the initial state_.
    updateButtons();
}

PageFrame::~PageFrame() {
    // Disconnected first so no press on the page can reach this handler while the frame is being
    // destroyed.
    contentPress_.disconnect();
    // The page belongs to its engine, which outlives the frame only until its own end.
    box_.remove(content_);
}

void PageFrame::setCaption(const std::string& caption) {
    title_.set_text(caption);
    title_.set_tooltip_text(caption);
}

void PageFrame::setState(PageState state) {
    state_ = state;
    const bool maximized = state == PageState::Maximized;
    captionBox_.set_visible(!maximized);
    // For example, a maximised frame has no caption, no shadow and a border width of 0, while a
    // restored or minimised one has a shadow and a border of kBorder (4) pixels.
    border_.set_shadow_type(maximized ? Gtk::SHADOW_NONE : Gtk::SHADOW_OUT);
    // The border is the frame's own margin, inside this box, so a press on it reaches us.
    border_.set_border_width(maximized ? 0 : kBorder);
    // Runs after state_ is assigned because both update helpers read it.
    updateContent();
    updateButtons();
}

void PageFrame::updateContent() {
    // The page shows only when it is not minimised and has not been hidden by setContentVisible.
    // Restoring a frame whose content was hidden leaves the page hidden.
    content_.set_visible(state_ != PageState::Minimized && contentShown_);
}

void PageFrame::setActive(bool active) {
    auto style = captionBox_.get_style_context();
    if (active) {
        style->add_class("active");
    } else {
        style->remove_class("active");
    }
}

void PageFrame::setContentVisible(bool visible) {
    contentShown_ = visible;
    updateContent();
}

void PageFrame::updateButtons() {
    // A minimised frame's first button restores it.
    minimize_.set_label(state_ == PageState::Minimized ? "\xE2\x96\xAD" : "\xE2\x80\x93");
}

bool PageFrame::onContentPress(GdkEventButton*) {
    if (pressed) pressed();
    // Returning false passes the press on to the page.
    return false;
}

bool PageFrame::onCaptionPress(GdkEventButton* event) {
    // Reports the press for any button, before the left-button filter below.
    if (pressed) pressed();
    if (event->button != 1) return false;
    // A double click sends a plain press first, and that press has already started a move drag, so
    // the drag is cancelled here. A minimised frame asks for Restored; any other frame asks for
    // Maximized.
    if (event->type == GDK_2BUTTON_PRESS) {
        drag_ = Drag::None;
        if (stateRequested)
            stateRequested(state_ == PageState::Minimized ? PageState::Restored
                                                          : PageState::Maximized);
        return true;
    }
    // Only a single left press starts a move. A maximised frame's caption is hidden, so there is
    // nothing to drag.
    if (event->type != GDK_BUTTON_PRESS || state_ == PageState::Maximized) return false;
    drag_ = Drag::Move;
    dragRootX_ = event->x_root;
    dragRootY_ = event->y_root;
    // The drag starts from the rectangle that belongs to the current state, so dragging a
    // minimised frame moves its minimised position.
    dragStart_ = state_ == PageState::Minimized ? minimizedRect : restoredRect;
    return true;
}

bool PageFrame::onBorderPress(GdkEventButton* event) {
    if (pressed) pressed();
    // Only a single left press on a restored frame can start a resize.
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS || state_ != PageState::Restored)
        return false;
    const int width = get_allocated_width();
    const int height = get_allocated_height();
    // The right and bottom borders (and their corner) resize the frame.
    const bool onEdge = event->x >= width - 2 * kBorder || event->y >= height - 2 * kBorder;
    if (!onEdge) return false;
    drag_ = Drag::Resize;
    dragRootX_ = event->x_root;
    dragRootY_ = event->y_root;
    dragStart_ = restoredRect;
    return true;
}

bool PageFrame::onMotion(GdkEventMotion* event) {
    if (drag_ == Drag::None) return false;
    // Root coordinates are used because the frame itself moves during the drag, which would shift
    // coordinates taken relative to the widget. For example, a press at root x 100 followed by
    // motion to 130 gives a dx of 30. With a starting x of 50, moveTo gets 80.
    const int dx = static_cast<int>(event->x_root - dragRootX_);
    const int dy = static_cast<int>(event->y_root - dragRootY_);
    // Each motion is computed from dragStart_ rather than added to the last step, so rounding
    // errors cannot pile up over a long drag.
    if (drag_ == Drag::Move && moveTo) moveTo(dragStart_.get_x() + dx, dragStart_.get_y() + dy);
    if (drag_ == Drag::Resize && resizeTo)
        resizeTo(dragStart_.get_width() + dx, dragStart_.get_height() + dy);
    return true;
}

bool PageFrame::onRelease(GdkEventButton*) {
    // Consumes the release only when it ends a drag; otherwise the release passes on unchanged.
    const bool dragging = drag_ != Drag::None;
    drag_ = Drag::None;
    return dragging;
}

}  // namespace velvane
