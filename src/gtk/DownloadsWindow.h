#pragma once
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <map>
#include <memory>

namespace velvane {

class CDownloads;

// The Downloads window: one row per download with its name, a progress bar, size, speed and time
// left, and the buttons Open, Show in Folder, Cancel and Retry; "Clear Finished" below. A view of
// CDownloads' list.
class DownloadsWindow {
  public:
    DownloadsWindow(CDownloads& downloads, Gtk::Window* owner);
    ~DownloadsWindow();
    DownloadsWindow(const DownloadsWindow&) = delete;
    DownloadsWindow& operator=(const DownloadsWindow&) = delete;

    void present();
    Gtk::Window& window() { return window_; }

    // What a row shows (tests): -1 when the download has no row.
    double fractionOf(int id) const;
    int rowCount() const { return static_cast<int>(rows_.size()); }

  private:
    struct Row {
        Gtk::Box box{Gtk::ORIENTATION_VERTICAL, 2};
        Gtk::Label name;
        Gtk::ProgressBar progress;
        Gtk::Label status;
        Gtk::Box buttons{Gtk::ORIENTATION_HORIZONTAL, 4};
        Gtk::Button open, folder, cancel, retry;
    };

    void refresh();
    void rebuild();
    void update(int id, Row& row);

    CDownloads& downloads_;
    Gtk::Window window_;
    Gtk::Box layout_{Gtk::ORIENTATION_VERTICAL, 4};
    Gtk::ScrolledWindow scroller_;
    Gtk::ListBox list_;
    Gtk::Button clear_;
    std::map<int, std::unique_ptr<Row>> rows_;
    bool rebuildPending_ = false;
    // The listener outlives the window only as a no-op.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velvane
