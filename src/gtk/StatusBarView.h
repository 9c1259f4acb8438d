#pragma once
#include <gtkmm.h>

#include <string>
#include <vector>

namespace velvane {

class CommandTable;
class CommandSink;

// The load-progress pane: the bar colour up to the position, the background colour after it,
// and the percentage centred over both in the opposite colour.
class ProgressPane : public Gtk::DrawingArea {
  public:
    ProgressPane();
    // -1 narrows the pane to a thin gap; 0..100 widens it and shows the position.
    void setProgress(int percent);
    int progress() const { return percent_; }

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    int percent_ = -1;
};

// The status bar: the message pane, the progress pane, the secure icon, the status tool bar of
// toggle buttons (each running its command and showing the command's check state) and the
// information field, as wide as its characters.
class StatusBarView : public Gtk::Box {
  public:
    static constexpr int kLoadingWidth = 94;
    static constexpr int kIdleWidth = 4;

    StatusBarView();
    ~StatusBarView() override;

    void attach(const CommandTable& table, CommandSink& sink);
    void detach();
    // The status tool bar's images from the skin's "StatusTool.bmp".
    void loadImages(const std::string& skinFolder, const std::string& skinName);
    // Tooltips in the current language.
    void translate();
    // Check and enabled states from the command table.
    void updateStates();

    void setText(const std::string& text);
    void setProgress(int percent) { progress_.setProgress(percent); }
    void showSecureIcon(bool secure) { secureIcon_.set_visible(secure); }
    void setInfo(const std::string& text);
    std::string info() const { return info_.get_text(); }
    int progressWidth() const { return progress_.get_allocated_width(); }

  private:
    struct Button {
        int command = 0;  // 0: a separator
        int image = -1;
        Gtk::Widget* widget = nullptr;
    };

    Gtk::Label text_;
    ProgressPane progress_;
    Gtk::Image secureIcon_;
    Gtk::Box toolbar_{Gtk::ORIENTATION_HORIZONTAL, 0};
    Gtk::Label info_;
    std::vector<Button> buttons_;
    const CommandTable* table_ = nullptr;
    CommandSink* sink_ = nullptr;
    bool updating_ = false;
    sigc::connection timer_;
};

}  // namespace velvane
