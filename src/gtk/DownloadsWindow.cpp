/*
 * Shows CDownloads' list as a list box with one row per download, newest first. Each row holds the
 * name, a progress bar, a status text and only the buttons its state allows, and the Clear button
 * sends clearEnded. The window listens for changes to the list. When the set of ids is unchanged,
 * each row is updated in place; otherwise the whole list is rebuilt on an idle pass. A shared
 * alive flag, watched through weak pointers, turns the listener and any pending rebuild into
 * no-ops once the window is destroyed.
 */
#include "gtk/DownloadsWindow.h"

#include <glibmm/main.h>
#include <gtkmm/separator.h>

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/AddressDialogText.h"
#include "platform/Guard.h"
#include "tools/CDownloads.h"
#include "tools/DownloadText.h"

namespace velvane {

DownloadsWindow::DownloadsWindow(CDownloads& downloads, Gtk::Window* owner)
    : downloads_(downloads) {
    window_.set_title(str(ids::DownloadsTitle));
    window_.set_default_size(520, 360);
    if (owner) window_.set_transient_for(*owner);
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.add(list_);
    list_.set_selection_mode(Gtk::SELECTION_NONE);
    // A line between the downloads, as in a list.
    list_.set_header_func([](Gtk::ListBoxRow* row, Gtk::ListBoxRow* before) {
        if (before && !row->get_header())
            row->set_header(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL));
    });
    layout_.set_border_width(6);
    layout_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    clear_.set_label(AddressDialogText::mnemonic(str(ids::DownloadClearEnded)));
    clear_.set_use_underline(true);
    clear_.set_halign(Gtk::ALIGN_END);
    clear_.signal_clicked().connect(
        [this] { guard("DownloadsWindow clear", [this] { downloads_.clearEnded(); }); });
    layout_.pack_start(clear_, Gtk::PACK_SHRINK);
    window_.add(layout_);
    // Closing only hides it; the list stays with the downloads.
    window_.signal_delete_event().connect([this](GdkEventAny*) {
        window_.hide();
        return true;
    });
    layout_.show_all();
    // The listener is held by downloads_ and may fire after this window is gone, in which case the
    // expired check skips refresh.
    std::weak_ptr<bool> alive = alive_;
    downloads_.whenChanged([this, alive] {
        if (!alive.expired()) refresh();
    });
    rebuild();
}

DownloadsWindow::~DownloadsWindow() = default;

void DownloadsWindow::present() {
    window_.present();
}

// Looks the row up by download id and reads back the fraction last set on its bar.
double DownloadsWindow::fractionOf(int id) const {
    const auto found = rows_.find(id);
    return found == rows_.end() ? -1 : found->second->progress.get_fraction();
}

void DownloadsWindow::refresh() {
    const auto& items = downloads_.list().items();
    // The rows still match when the counts are equal and every item id has a row. One download
    // replaced by another keeps the count the same but fails the id check.
    bool same = items.size() == rows_.size();
    for (const DownloadItem& item : items) same = same && rows_.count(item.id);
    if (!same) {
        // Not inside a row's own button handler: the rows go on the next idle pass.
        if (rebuildPending_) return;
        // rebuildPending_ folds every change made before the idle pass into a single rebuild.
        rebuildPending_ = true;
        std::weak_ptr<bool> alive = alive_;
        // The idle callback can run after the window is destroyed, so it checks alive before
        // touching any member.
        Glib::signal_idle().connect_once([this, alive] {
            if (alive.expired()) return;
            rebuildPending_ = false;
            guard("DownloadsWindow rebuild", [this] { rebuild(); });
        });
        return;
    }
    for (auto& [id, row] : rows_) update(id, *row);
}

void DownloadsWindow::rebuild() {
    // Rows are taken out of the list box before rows_ is cleared, because the Row objects own the
    // widgets that the box still holds.
    for (Gtk::Widget* child : list_.get_children()) list_.remove(*child);
    rows_.clear();
    // Newest first.
    const auto& items = downloads_.list().items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const int id = it->id;
        auto row = std::make_unique<Row>();
        row->name.set_xalign(0);
        row->name.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
        row->status.set_xalign(0);
        // The button helper captures row by reference and is used only within this pass. Each
        // action captures its own copy of id, so every button acts on its own download.
        const auto button = [&](Gtk::Button& b, int text, std::function<void()> action) {
            b.set_label(AddressDialogText::mnemonic(str(text)));
            b.set_use_underline(true);
            // Each row shows only the buttons its state allows (update decides).
            b.set_no_show_all(true);
            b.signal_clicked().connect(
                [action = std::move(action)] { guard("DownloadsWindow button", action); });
            row->buttons.pack_start(b, Gtk::PACK_SHRINK);
        };
        button(row->open, ids::DownloadOpen, [this, id] { downloads_.open(id); });
        button(row->folder, ids::DownloadShowInFolder, [this, id] { downloads_.showInFolder(id); });
        button(row->cancel, ids::DownloadCancel, [this, id] { downloads_.cancel(id); });
        button(row->retry, ids::DownloadRetry, [this, id] { downloads_.retry(id); });
        row->box.set_border_width(4);
        row->box.pack_start(row->name, Gtk::PACK_SHRINK);
        row->box.pack_start(row->progress, Gtk::PACK_SHRINK);
        row->box.pack_start(row->status, Gtk::PACK_SHRINK);
        row->box.pack_start(row->buttons, Gtk::PACK_SHRINK);
        // The box belongs to the Row rather than being managed; the list box only holds it, and
        // rows_ keeps it alive.
        list_.append(row->box);
        update(id, *row);
        rows_[id] = std::move(row);
    }
    // With no items, update never runs to recompute the Clear button, so it is disabled here.
    if (items.empty()) clear_.set_sensitive(false);
    // Buttons marked no_show_all keep the visibility that update gave them.
    list_.show_all();
}

void DownloadsWindow::update(int id, Row& row) {
    const DownloadItem* item = downloads_.list().find(id);
    // A download no longer in the list leaves its row unchanged.
    if (!item) return;
    row.name.set_text(item->name());
    row.name.set_tooltip_text(item->url);
    const int percent = item->percent();
    // A known percent sets the bar, e.g. 42 gives 0.42. An unknown percent pulses the bar one step
    // per update while running, and otherwise the bar is emptied.
    if (percent >= 0) {
        row.progress.set_fraction(percent / 100.0);
    } else if (item->state == DownloadState::Running) {
        row.progress.pulse();
    } else {
        row.progress.set_fraction(0);
    }
    row.status.set_text(downloadStatusText(*item));
    const bool running = item->state == DownloadState::Running;
    const bool finished = item->state == DownloadState::Finished;
    row.open.set_visible(finished);
    row.folder.set_visible(finished);
    row.cancel.set_visible(running);
    // Retry appears for every state that is neither running nor finished.
    row.retry.set_visible(!running && !finished);
    // Clear is enabled when at least one download is not running, and this is recomputed over the
    // whole list on every row update.
    clear_.set_sensitive(
        std::any_of(downloads_.list().items().begin(), downloads_.list().items().end(),
                    [](const DownloadItem& any) { return any.state != DownloadState::Running; }));
}

}  // namespace velvane
