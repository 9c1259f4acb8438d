/*
 * Shows the collector's Text, Output and Script pages in a utility window and reports user actions
 * to CCollectors, which decides what happens. Toolbar buttons, Ctrl+S, double clicks, the close
 * box and drops become calls on collectors_. Most of these go through runLater, so they run after
 * the current event and only while the window exists. Calls from the other side, such as showPage,
 * setText, insertText and place, change the widgets. switchingPage_ keeps a page switch made by
 * code from coming back as a command. Each page is capped at kPageLimit characters, and rect_
 * keeps the last geometry for reopening.
 */
#include "gtk/CollectorWindow.h"

#include <algorithm>

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "pagedata/CCollectors.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

constexpr const char* kNetscapeUrl = CCollectors::kLinkTarget;
constexpr const char* kUriList = CCollectors::kUriListTarget;

// Glib throws for a URI that is not a file URI or is malformed; that case gives an empty string,
// so the caller skips it.
std::string localPath(const std::string& uri) {
    try {
        return Glib::filename_from_uri(uri);
    } catch (const Glib::Error&) {
        return {};
    }
}

}  // namespace

CollectorWindow::CollectorWindow(CCollectors& collectors, Gtk::Window* owner)
    : collectors_(collectors) {
    TranslatableDialog texts{"DialogCollector", "Collector of Text, Output, Script", {}};
    DialogTranslator(currentLanguage()).translate(texts);
    window_.set_title(texts.caption);
    window_.set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
    if (owner) window_.set_transient_for(*owner);
    window_.set_default_size(rect_.width, rect_.height);

    buildToolbar();
    buildPage(CollectorPage::Text, "text");
    buildPage(CollectorPage::Output, "output");
    buildPage(CollectorPage::Script, "script");
    layout_.pack_start(toolbar_, Gtk::PACK_SHRINK);
    layout_.pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);
    window_.add(layout_);
    layout_.show_all();

    // false connects this before the default handler, so Ctrl+A and Ctrl+S are taken before the
    // focused text view sees them.
    window_.signal_key_press_event().connect(sigc::mem_fun(*this, &CollectorWindow::onKeyPress),
                                             false);
    window_.signal_delete_event().connect(sigc::mem_fun(*this, &CollectorWindow::onDeleteEvent));
    // Runs before the default handler, so every move or resize is recorded; returning false lets
    // the event go on.
    window_.signal_configure_event().connect(sigc::mem_fun(*this, &CollectorWindow::onConfigure),
                                             false);

    // Drops anywhere in the window come here; the text fields do not take them themselves.
    std::vector<Gtk::TargetEntry> entries{Gtk::TargetEntry(kNetscapeUrl),
                                          Gtk::TargetEntry(kUriList)};
    for (const char* target : CCollectors::kTextTargets) entries.emplace_back(target);
    auto targets = Gtk::TargetList::create(entries);
    targets->add_image_targets(0, false);
    // There is no DEST_DEFAULT_DROP, so onDragDrop picks the target itself and must finish the
    // drag.
    layout_.drag_dest_set(entries, Gtk::DEST_DEFAULT_MOTION | Gtk::DEST_DEFAULT_HIGHLIGHT,
                          Gdk::ACTION_COPY | Gdk::ACTION_LINK);
    layout_.drag_dest_set_target_list(targets);
    layout_.signal_drag_drop().connect(sigc::mem_fun(*this, &CollectorWindow::onDragDrop), false);
    layout_.signal_drag_data_received().connect(
        sigc::mem_fun(*this, &CollectorWindow::onDragDataReceived));
}

CollectorWindow::~CollectorWindow() {
    *alive_ = false;
}

void CollectorWindow::buildToolbar() {
    toolbar_.set_toolbar_style(Gtk::TOOLBAR_ICONS);
    toolbar_.set_icon_size(Gtk::ICON_SIZE_SMALL_TOOLBAR);
    toolbar_.set_name("collector-toolbar");
    // The three pages act as one radio group.
    auto pageButton = [this](int id, const char* icon) {
        // Every page button joins pageGroup_, so activating one turns the other two off;
        // Gtk::manage gives ownership to the toolbar.
        auto* button = Gtk::manage(new Gtk::RadioToolButton(pageGroup_));
        addButton(id, icon, button);
        button->signal_toggled().connect([this, id, button] {
            // Toggled also fires for the button going off, so only the one becoming active sends
            // its command, and not while showPage sets it.
            if (button->get_active() && !switchingPage_) collectors_.onCommand(id);
        });
    };
    auto commandButton = [this](int id, const char* icon) {
        auto* button = Gtk::manage(new Gtk::ToolButton());
        addButton(id, icon, button);
        button->signal_clicked().connect([this, id] { collectors_.onCommand(id); });
    };
    pageButton(cmd::CollectorShowText, "accessories-text-editor");
    pageButton(cmd::CollectorShowOutput, "document-properties");
    pageButton(cmd::CollectorShowScript, "text-x-script");
    addSeparator();
    commandButton(cmd::CollectorSave, "document-save");
    commandButton(cmd::CollectorClean, "edit-clear");
    addSeparator();
    commandButton(cmd::CollectorTransparent, "preferences-desktop-display");
    addSeparator();
    commandButton(cmd::CollectorRunScript, "media-playback-start");
    commandButton(cmd::CollectorOpenSelected, "go-jump");
    commandButton(cmd::CollectorOpenCursorLine, "go-next");
}

void CollectorWindow::addButton(int id, const char* icon, Gtk::ToolButton* button) {
    // The tool bar ids are also the ids of their tooltip texts.
    const std::string tip = str(id);
    button->set_icon_name(icon);
    button->set_label(tip);
    button->set_tooltip_text(tip);
    button->set_name("collector-" + std::to_string(id));
    toolbar_.append(*button);
    buttons_[id] = button;
}

void CollectorWindow::addSeparator() {
    toolbar_.append(*Gtk::manage(new Gtk::SeparatorToolItem()));
}

void CollectorWindow::buildPage(CollectorPage which, const char* name) {
    auto page = std::make_unique<Page>();
    Page& made = *page;
    // The unique_ptr keeps the Page on the heap, so `made` and the lambdas below that capture it
    // stay valid after the move into pages_.
    pages_[static_cast<std::size_t>(which)] = std::move(page);
    made.view.set_wrap_mode(Gtk::WRAP_NONE);
    made.view.set_name(std::string("collector-") + name);
    made.view.drag_dest_unset();
    made.scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    made.scroller.add(made.view);
    stack_.add(made.scroller, name);
    // Connected before the default handler, so onInsert can cancel or shorten text before the
    // buffer stores it.
    made.view.get_buffer()->signal_insert().connect(
        [this, &made](const Gtk::TextBuffer::iterator& at, const Glib::ustring& text, int bytes) {
            onInsert(made, at, text, bytes);
        },
        false);
    made.view.signal_button_press_event().connect(
        [this, which](GdkEventButton* event) {
            // Only a left double click is forwarded; returning false keeps the view's own handling
            // of the click.
            if (event->type == GDK_2BUTTON_PRESS && event->button == 1)
                runLater([this, which] { collectors_.onDoubleClick(which); });
            return false;
        },
        false);
}

Gtk::ToolButton* CollectorWindow::button(int id) {
    const auto found = buttons_.find(id);
    return found == buttons_.end() ? nullptr : found->second;
}

void CollectorWindow::runLater(std::function<void()> action) {
    // Message boxes and new pages wait until the event that asked for them is over.
    std::weak_ptr<bool> alive = alive_;
    Glib::signal_idle().connect_once([alive, action = std::move(action)] {
        if (auto flag = alive.lock(); flag && *flag) action();
    });
}

// ---- the page limit

void CollectorWindow::onInsert(Page& page, const Gtk::TextBuffer::iterator& at,
                               const Glib::ustring& text, int) {
    // Set while onInsert inserts the shortened text itself, so that nested insert is let through.
    if (page.filtering) return;
    auto buffer = page.view.get_buffer();
    const std::size_t count = static_cast<std::size_t>(buffer->get_char_count());
    // Both counts are in characters. With a limit of 10 and 8 characters present, inserting "abcd"
    // gives room 2, so "ab" is inserted and "cd" is dropped.
    if (count + text.size() <= CCollectors::kPageLimit) return;
    // The field takes what fits and refuses the rest.
    g_signal_stop_emission_by_name(buffer->gobj(), "insert-text");
    // min keeps room at 0, instead of wrapping, when the page already holds more than the limit.
    const std::size_t room = CCollectors::kPageLimit - std::min(count, CCollectors::kPageLimit);
    if (room == 0) return;
    const Glib::ustring part = text.substr(0, room);
    page.filtering = true;
    gtk_text_buffer_insert(buffer->gobj(), const_cast<GtkTextIter*>(at.gobj()), part.c_str(),
                           static_cast<int>(part.bytes()));
    page.filtering = false;
}

// ---- the window

void CollectorWindow::place(const Rect& rect) {
    rect_ = rect;
    // Sizes below 50 x 30 are raised to that, so a stored zero rectangle still gives a usable
    // window.
    rect_.width = std::max(rect_.width, 50);
    rect_.height = std::max(rect_.height, 30);
    window_.move(rect_.left, rect_.top);
    window_.resize(rect_.width, rect_.height);
}

void CollectorWindow::rememberRect() {
    // A hidden window's geometry is not read, so rect_ keeps where it was when last shown.
    if (!window_.get_visible()) return;
    int x = 0, y = 0, width = 0, height = 0;
    window_.get_position(x, y);
    window_.get_size(width, height);
    rect_ = Rect{x, y, width, height};
}

Rect CollectorWindow::rect() const {
    // The current geometry is read first, so the caller gets where the window is now.
    const_cast<CollectorWindow*>(this)->rememberRect();
    return rect_;
}

void CollectorWindow::show() {
    // A window shown again goes back where it was.
    window_.move(rect_.left, rect_.top);
    window_.present();
}

void CollectorWindow::hide() {
    // The rectangle is taken before hiding, while rememberRect can still read it.
    rememberRect();
    window_.hide();
}

bool CollectorWindow::visible() const {
    return window_.get_visible();
}

void CollectorWindow::setOpacity(int alpha) {
    // alpha is clamped to 0..255 and mapped to 0.0..1.0; for example, 51 gives 0.2.
    window_.set_opacity(std::clamp(alpha, 0, 255) / 255.0);
}

void CollectorWindow::showPage(CollectorPage page) {
    shown_ = page;
    stack_.set_visible_child(pageOf(page).scroller);
    // Indexed by the page's enum value, like pages_.
    const int ids[] = {cmd::CollectorShowText, cmd::CollectorShowOutput, cmd::CollectorShowScript};
    if (auto* radio = dynamic_cast<Gtk::RadioToolButton*>(button(ids[static_cast<int>(page)]))) {
        switchingPage_ = true;
        radio->set_active(true);
        switchingPage_ = false;
    }
}

// ---- the pages

std::string CollectorWindow::text(CollectorPage page) const {
    return bufferOf(page)->get_text(true).raw();
}

void CollectorWindow::setText(CollectorPage page, const std::string& text) {
    auto buffer = pageOf(page).view.get_buffer();
    buffer->set_text(text);
    // The cursor goes to the start, so a page filled from outside opens at its top.
    buffer->place_cursor(buffer->begin());
}

std::size_t CollectorWindow::characterCount(CollectorPage page) const {
    return static_cast<std::size_t>(bufferOf(page)->get_char_count());
}

void CollectorWindow::insertText(CollectorPage page, bool atEnd, const std::string& text) {
    Gtk::TextView& view = pageOf(page).view;
    auto buffer = view.get_buffer();
    // insert_at_cursor emits the same insert signal, so onInsert's limit holds for text added here
    // too.
    buffer->place_cursor(atEnd ? buffer->end() : buffer->begin());
    buffer->insert_at_cursor(text);
    view.scroll_to(buffer->get_insert());
}

ICollectorView::Selection CollectorWindow::selection(CollectorPage page) const {
    auto buffer = bufferOf(page);
    Gtk::TextBuffer::iterator start, end;
    // With no selection, both ends sit at the cursor, giving an empty range at its offset.
    if (!buffer->get_selection_bounds(start, end))
        start = end = buffer->get_iter_at_mark(buffer->get_insert());
    Selection selection;
    // Offsets are UTF-8 byte counts from the buffer start: with "é" before the selection and "ab"
    // selected, start is 2 and end is 4.
    selection.start = buffer->get_text(buffer->begin(), start, true).bytes();
    selection.end = selection.start + buffer->get_text(start, end, true).bytes();
    return selection;
}

// ---- events

bool CollectorWindow::onKeyPress(GdkEventKey* event) {
    // Only Ctrl on its own counts; Ctrl+Shift+S or Ctrl+Alt+A pass on to the widgets.
    const unsigned modifiers = event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK);
    if (modifiers != GDK_CONTROL_MASK) return false;
    switch (gdk_keyval_to_lower(event->keyval)) {
        case GDK_KEY_a: {
            auto buffer = pageOf(shown_).view.get_buffer();
            buffer->select_range(buffer->begin(), buffer->end());
            return true;
        }
        case GDK_KEY_s:
            runLater([this] { collectors_.onCommand(cmd::CollectorSave); });
            return true;
        default:
            return false;
    }
}

bool CollectorWindow::onDeleteEvent(GdkEventAny*) {
    // The caption button closes like the command: the window is hidden, not destroyed.
    runLater([this] { collectors_.onCloseBox(); });
    return true;
}

bool CollectorWindow::onConfigure(GdkEventConfigure*) {
    rememberRect();
    return false;
}

bool CollectorWindow::onDragDrop(const Glib::RefPtr<Gdk::DragContext>& context, int, int,
                                 guint time) {
    // chooseDrop picks one of the offered targets and how the drop is routed; an empty target
    // means none is taken.
    const CCollectors::DropChoice choice = CCollectors::chooseDrop(context->list_targets());
    // An image dragged out of a page: its address tells page saving what to save.
    imageDrop_ = choice.route == CCollectors::DropRoute::Image;
    const std::string& wanted = choice.target;
    if (wanted.empty()) {
        // Nothing usable: the drag is refused, and collectors_ is still told with an empty
        // CollectorDrop.
        context->drag_finish(false, false, time);
        runLater([this] { collectors_.onDrop(CollectorDrop{}); });
        return true;
    }
    // The data arrives later in onDragDataReceived, which finishes the drag.
    layout_.drag_get_data(context, wanted, time);
    return true;
}

void CollectorWindow::onDragDataReceived(const Glib::RefPtr<Gdk::DragContext>& context, int, int,
                                         const Gtk::SelectionData& data, guint, guint time) {
    CollectorDrop drop;
    const std::string target = data.get_target();
    if (data.get_length() > 0) {
        if (target == kNetscapeUrl) {
            // "address" LF "title"
            const std::string value = data.get_data_as_string();
            const auto lineEnd = value.find('\n');
            // With no line feed, the whole value is the address and the title stays empty.
            drop.text = value.substr(0, lineEnd);
            if (lineEnd != std::string::npos) drop.linkTitle = value.substr(lineEnd + 1);
            // Trailing CR and LF are removed from the title, so "Home\r\n" becomes "Home".
            while (!drop.linkTitle.empty() &&
                   (drop.linkTitle.back() == '\r' || drop.linkTitle.back() == '\n'))
                drop.linkTitle.pop_back();
            drop.isLink = !drop.text.empty();
        } else if (target == kUriList) {
            const std::vector<Glib::ustring> uris = data.get_uris();
            for (const Glib::ustring& uri : uris) {
                const std::string path = localPath(uri);
                if (!path.empty()) drop.files.push_back(path);
            }
            // For an image drop with no local file, the first URI goes on as the file, so page
            // saving receives the image's address.
            if (imageDrop_ && drop.files.empty() && !uris.empty()) drop.files.push_back(uris[0]);
            // Otherwise, with no local file, the first URI goes on as plain text.
            if (drop.files.empty() && !uris.empty()) drop.text = uris[0];
        } else {
            drop.text = data.get_text();
        }
    }
    imageDrop_ = false;
    context->drag_finish(true, false, time);
    // drop is a local of this handler, so it is captured by value.
    runLater([this, drop] { collectors_.onDrop(drop); });
}

}  // namespace velvane
