/*
 * Lays out page windows inside a Gtk::Layout, with each window wrapped in a PageFrame owned by
 * entries_. The order of entries_ is the stacking order, and the last entry is the front, active
 * page. In maximised mode only the front frame is shown and it fills the area. Otherwise each
 * frame sits at its restoredRect, or at its minimizedRect when minimised. layOut records each
 * frame's target rectangle and position, and on_size_allocate then gives each frame its size.
 * Frames report the user's actions back through the activated, stateRequested and closeRequested
 * hooks, each tagged with its page.
 */
#include "gtk/PageArea.h"

#include <algorithm>
#include <cmath>

#include "gtk/PageFrame.h"

namespace velvane {
namespace {

// The look of the frames: a framed window with a caption that shows which one is in front.
const char* const kFrameStyle = R"(
.page-frame { background-color: @theme_bg_color; }
.page-caption { background-color: #d3d7de; }
.page-caption.active { background-color: #8fb0d8; }
.page-caption button { padding: 0 4px; min-height: 0; min-width: 0; }
)";

void installStyle() {
    // The flag is set only after the style loads, so a missing screen or a failed load lets the
    // next PageArea try again.
    static bool installed = false;
    auto screen = Gdk::Screen::get_default();
    if (installed || !screen) return;
    auto provider = Gtk::CssProvider::create();
    try {
        provider->load_from_data(kFrameStyle);
        Gtk::StyleContext::add_provider_for_screen(screen, provider,
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        installed = true;
    } catch (const Glib::Error&) {
        // Without the style the frames keep the theme's look.
    }
}

}  // namespace

PageArea::PageArea() {
    installStyle();
    set_hexpand(true);
    set_vexpand(true);
    set_name("page-area");
}

PageArea::~PageArea() {
    // Each frame is taken out of the layout before the unique_ptrs destroy it, so the container
    // never holds a destroyed child.
    for (Entry& entry : entries_) remove(*entry.frame);
    entries_.clear();
}

PageArea::Entry* PageArea::find(IPageEngine* page) {
    for (Entry& entry : entries_)
        if (entry.page == page) return &entry;
    return nullptr;
}

const PageArea::Entry* PageArea::find(IPageEngine* page) const {
    for (const Entry& entry : entries_)
        if (entry.page == page) return &entry;
    return nullptr;
}

PageFrame* PageArea::frame(IPageEngine* page) const {
    const Entry* entry = find(page);
    return entry ? entry->frame.get() : nullptr;
}

int PageArea::areaWidth() const {
    // The value is never below 1, so layouts and divisions made before the first allocation do not
    // work with zero or negative sizes.
    return std::max(get_allocated_width(), 1);
}

int PageArea::areaHeight() const {
    return std::max(get_allocated_height(), 1);
}

void PageArea::addPage(IPageEngine* page, Gtk::Widget& content) {
    // Null pages, pages already added, and content that already has a parent are ignored, since a
    // widget can have only one parent.
    if (!page || find(page) || content.get_parent()) return;
    auto frame = std::make_unique<PageFrame>(content);
    PageFrame& created = *frame;
    created.restoredRect = nextFrameRect();
    created.setState(maximized_ ? PageState::Maximized : PageState::Restored);
    created.pressed = [this, page] {
        if (activated) activated(page);
    };
    created.stateRequested = [this, page](PageState state) {
        if (stateRequested) stateRequested(page, state);
    };
    created.closeRequested = [this, page] {
        if (closeRequested) closeRequested(page);
    };
    // The lambda holds a reference to the frame, which stays at the same address even when
    // entries_ reallocates, because only the unique_ptr moves.
    created.moveTo = [this, &created](int x, int y) {
        Gdk::Rectangle& rect =
            created.state() == PageState::Minimized ? created.minimizedRect : created.restoredRect;
        rect.set_x(x);
        rect.set_y(y);
        move(created, x, y);
    };
    created.resizeTo = [this, &created](int width, int height) {
        // The size is clamped to at least 120 by 80. place only moves the frame; queue_resize
        // makes on_size_allocate apply the new size.
        created.restoredRect.set_width(std::max(width, 120));
        created.restoredRect.set_height(std::max(height, 80));
        place(created, created.restoredRect);
        queue_resize();
    };
    put(created, created.restoredRect.get_x(), created.restoredRect.get_y());
    // A new page window waits behind the others until it is shown.
    entries_.insert(entries_.begin(), Entry{page, std::move(frame)});
    layOut();
}

void PageArea::removePage(IPageEngine* page) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [page](const Entry& entry) { return entry.page == page; });
    if (it == entries_.end()) return;
    remove(*it->frame);
    entries_.erase(it);
    layOut();
}

void PageArea::showPage(IPageEngine* page) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [page](const Entry& entry) { return entry.page == page; });
    if (it == entries_.end()) return;
    // Moving the entry to the end of the vector makes it the front page; its state is left as it
    // is.
    Entry entry = std::move(*it);
    entries_.erase(it);
    entries_.push_back(std::move(entry));
    layOut();
}

void PageArea::setState(IPageEngine* page, PageState state) {
    Entry* entry = find(page);
    if (!entry) return;
    if (state == PageState::Maximized) {
        maximized_ = true;
        // Maximising applies to the whole area: every frame is marked maximised and the chosen one
        // is brought to the front.
        for (Entry& each : entries_) each.frame->setState(PageState::Maximized);
        showPage(page);
        return;
    }
    if (maximized_) {
        maximized_ = false;
        // Leaving maximised mode for any other state restores every frame first, so only the
        // chosen page ends up minimised.
        for (Entry& each : entries_) each.frame->setState(PageState::Restored);
    }
    entry->frame->setState(state);
    // A minimised frame gets a new bottom-edge slot each time it is minimised.
    if (state == PageState::Minimized) entry->frame->minimizedRect = minimizedSlot(*entry->frame);
    layOut();
}

void PageArea::arrange(Arrangement arrangement) {
    // Arranging always leaves maximised mode, and minimised frames are left out of the
    // arrangement.
    maximized_ = false;
    std::vector<PageFrame*> frames;
    bool anyMinimized = false;
    for (Entry& entry : entries_) {
        if (entry.frame->state() == PageState::Maximized)
            entry.frame->setState(PageState::Restored);
        if (entry.frame->state() == PageState::Minimized) {
            anyMinimized = true;
        } else {
            frames.push_back(entry.frame.get());
        }
    }
    const int n = static_cast<int>(frames.size());
    const int width = areaWidth();
    int height = areaHeight();
    // Minimised frames keep a row at the bottom.
    for (const Entry& entry : entries_)
        if (anyMinimized && entry.frame->state() == PageState::Minimized)
            height = std::max(height - minimizedHeight(*entry.frame), 1);
    // When every frame is minimised, the call only lays them out again.
    if (n == 0) {
        layOut();
        return;
    }

    if (arrangement == Arrangement::Cascade) {
        // Back to front, so the front frame ends on top of the pile.
        const int w = std::max(width * 2 / 3, width - kCascadeStep * (n - 1));
        const int h = std::max(height * 2 / 3, height - kCascadeStep * (n - 1));
        const int steps =
            std::max(1, std::min((width - w) / kCascadeStep, (height - h) / kCascadeStep) + 1);
        for (int i = 0; i < n; ++i) {
            const int offset = (i % steps) * kCascadeStep;
            frames[static_cast<std::size_t>(i)]->restoredRect =
                Gdk::Rectangle(offset, offset, w, h);
        }
    } else {
        // Tiles start with the front frame at the top left.
        std::reverse(frames.begin(), frames.end());
        const bool horizontal = arrangement == Arrangement::TileHorizontally;
        // Up to 3 frames use one column (or one row); above that the grid side is the ceiling of
        // the square root, so 5 frames tile horizontally as 3 columns by 2 rows.
        const int many = n <= 3 ? 1 : static_cast<int>(std::ceil(std::sqrt(n)));
        const int columns = horizontal ? many : (n + many - 1) / many;
        const int rows = horizontal ? (n + many - 1) / many : many;
        for (int i = 0; i < n; ++i) {
            const int row = horizontal ? i / columns : i % rows;
            const int column = horizontal ? i % columns : i / rows;
            // Each edge is computed from the next cell's start, so tiles share edges without gaps;
            // a width of 1000 in 3 columns gives tiles at 0, 333 and 666, with widths 333, 333 and
            // 334.
            const int x = width * column / columns;
            const int y = height * row / rows;
            const int right = width * (column + 1) / columns;
            const int bottom = height * (row + 1) / rows;
            frames[static_cast<std::size_t>(i)]->restoredRect =
                Gdk::Rectangle(x, y, right - x, bottom - y);
        }
    }
    layOut();
}

void PageArea::setCaption(IPageEngine* page, const std::string& caption) {
    if (PageFrame* found = frame(page)) found->setCaption(caption);
}

void PageArea::setContentVisible(IPageEngine* page, bool visible) {
    if (PageFrame* found = frame(page)) found->setContentVisible(visible);
}

void PageArea::focusPage(IPageEngine* page) {
    if (PageFrame* found = frame(page)) found->content().grab_focus();
}

Gdk::Rectangle PageArea::frameRect(IPageEngine* page) const {
    const Entry* entry = find(page);
    // Frames hidden behind a maximised page, like pages not in the area, give an empty rectangle.
    if (!entry || !entry->frame->get_visible()) return Gdk::Rectangle();
    return entry->frame->get_allocation();
}

Gdk::Rectangle PageArea::nextFrameRect() {
    // The offset cycles through ten cascade steps and then starts again; the twelfth call, for
    // example, gives offset 48.
    const int offset = (cascadeSlot_++ % 10) * kCascadeStep;
    return Gdk::Rectangle(offset, offset, kDefaultWidth, kDefaultHeight);
}

int PageArea::minimizedHeight(const PageFrame& frame) const {
    int minimum = 0;
    int natural = 0;
    frame.get_preferred_height(minimum, natural);
    return std::max(minimum, 1);
}

Gdk::Rectangle PageArea::minimizedSlot(const PageFrame& frame) const {
    // Along the bottom edge, in the first place no other minimised frame holds.
    const int height = minimizedHeight(frame);
    const int y = std::max(areaHeight() - height, 0);
    for (int slot = 0;; ++slot) {
        // Slots are 162 pixels apart. A frame goes at the first x where no other minimised frame
        // sits at exactly that x and y. Once x passes the area's width, that slot is used even if
        // it is taken.
        const int x = slot * (kMinimizedWidth + 2);
        const bool taken = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.frame.get() != &frame && e.frame->state() == PageState::Minimized &&
                   e.frame->minimizedRect.get_x() == x && e.frame->minimizedRect.get_y() == y;
        });
        if (!taken || x > areaWidth()) return Gdk::Rectangle(x, y, kMinimizedWidth, height);
    }
}

void PageArea::place(PageFrame& frame, const Gdk::Rectangle& rect) {
    // target is kept for on_size_allocate, because move sets only the position, not the size.
    frame.target = rect;
    move(frame, rect.get_x(), rect.get_y());
}

void PageArea::layOut() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        PageFrame& frame = *entries_[i].frame;
        // The front frame is the only one marked active.
        const bool front = i + 1 == entries_.size();
        frame.setActive(front);
        if (maximized_) {
            // Only the front page shows; the others wait hidden behind it.
            if (front) {
                place(frame, Gdk::Rectangle(0, 0, areaWidth(), areaHeight()));
                frame.show();
            } else {
                frame.hide();
            }
            continue;
        }
        place(frame,
              frame.state() == PageState::Minimized ? frame.minimizedRect : frame.restoredRect);
        frame.show();
    }
    // Stack the frames' windows in order, the front one last.
    if (!maximized_)
        for (Entry& entry : entries_)
            if (auto window = entry.frame->get_window()) window->raise();
    queue_resize();
}

void PageArea::on_size_allocate(Gtk::Allocation& allocation) {
    // The base class positions the children first; the loop below then gives each visible frame
    // its own size.
    Gtk::Layout::on_size_allocate(allocation);
    // Each frame gets its own rectangle (a maximised page the whole area), never less than it
    // needs to draw its caption.
    for (Entry& entry : entries_) {
        PageFrame& frame = *entry.frame;
        if (!frame.get_visible()) continue;
        Gdk::Rectangle rect = frame.target;
        if (maximized_)
            rect = Gdk::Rectangle(0, 0, allocation.get_width(), allocation.get_height());
        int minimum = 0;
        int natural = 0;
        frame.get_preferred_width(minimum, natural);
        rect.set_width(std::max(rect.get_width(), minimum));
        frame.get_preferred_height_for_width(rect.get_width(), minimum, natural);
        // A negative target height takes the natural height for the width; otherwise the height is
        // at least the minimum. For example, a target width of 100 against a minimum of 140
        // becomes 140.
        rect.set_height(rect.get_height() < 0 ? natural : std::max(rect.get_height(), minimum));
        Gtk::Allocation child(rect.get_x(), rect.get_y(), rect.get_width(), rect.get_height());
        frame.size_allocate(child);
    }
}

}  // namespace velvane
