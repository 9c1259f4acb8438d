/*
 * Polls the top-level windows every 50 milliseconds from the main loop, records the text of each
 * visible message dialog and answers it with OK. The timer keeps running until the recorder is
 * destroyed.
 */
#pragma once
#include <gtkmm.h>

#include <string>
#include <vector>

namespace velvane {

// Answers OK to every message box the program shows while it lives, keeping each one's text.
class MessageRecorder {
  public:
    MessageRecorder() {
        watch_ = Glib::signal_timeout().connect(
            [this] {
                for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                    auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window);
                    if (!dialog || !dialog->get_visible()) continue;
                    texts_.push_back(dialog->property_text().get_value());
                    dialog->response(Gtk::RESPONSE_OK);
                }
                // Returning true keeps the timeout firing. The lambda captures this, so
                // disconnecting in the destructor is what stops it from reaching a dead object.
                return true;
            },
            50);
    }
    ~MessageRecorder() { watch_.disconnect(); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<std::string>& texts() const { return texts_; }

  private:
    std::vector<std::string> texts_;
    sigc::connection watch_;
};

}  // namespace velvane
