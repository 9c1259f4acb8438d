#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/ToolBarCatalogue.h"

namespace velvane {

class CommandTable;
class CustomizeToolbarModel;
struct AppSettings;

// The main tool bar as the logic holds it: the stored button order, the look options and the
// commands that change them ("Toolbar Text Label", "&Customize Toolbar...", "Lock Tool&bars":
// while the bars are locked their buttons and bands stay as they are). The toolkit
// builds the bar from buttons() and look() whenever rebuild is called.
class MainToolBar {
  public:
    MainToolBar(AppSettings& settings, std::string settingsFile);

    struct Hooks {
        // Builds the bar again; reloadImages when the image size or colour changed.
        std::function<void(bool reloadImages)> rebuild;
        // Runs the Customize Toolbar dialog on the model; true for OK.
        std::function<bool(CustomizeToolbarModel&)> customize;
    } hooks;

    void registerCommands(CommandTable& commands);
    // The catalogue indexes of the buttons in the stored order.
    std::vector<int> buttons() const;
    ToolBarLook look() const;
    bool locked() const;
    // "Toolbar Text Label": TextLabel becomes 0 when it was 1, else 1.
    void toggleTextLabel();
    // The Customize Toolbar dialog; OK writes the order and keeps the options.
    void customize();
    void rebuild(bool reloadImages);

  private:
    AppSettings& settings_;
    std::string settingsFile_;
};

// The busy animation of the main frame's icon, one tick per 250 ms: every seventh tick the busy
// state is taken again; while busy each tick shows the next of the 8 frames, and going idle
// shows frame 0.
class BusyAnimation {
  public:
    static constexpr int kFrames = 8;
    // The frame to show after this tick, or -1 when the icon stays as it is.
    int tick(const std::function<bool()>& anyPageLoading);
    bool busy() const { return busy_; }

  private:
    int ticks_ = 0;
    int frame_ = 0;
    bool busy_ = false;
};

}  // namespace velvane
