#pragma once
#include <functional>
#include <string>

#include "platform/TrayIcon.h"

typedef struct _GtkStatusIcon GtkStatusIcon;
typedef struct _GdkEventButton GdkEventButton;

namespace velvane {

// The notification-area icon. It shows the named icon from the desktop's theme (the program
// icon once one is installed under that name) and reports left and right presses.
class GtkTrayIcon : public ITrayIcon {
  public:
    explicit GtkTrayIcon(std::string iconName = "web-browser");
    ~GtkTrayIcon() override;
    GtkTrayIcon(const GtkTrayIcon&) = delete;
    GtkTrayIcon& operator=(const GtkTrayIcon&) = delete;

    void show(const std::string& tip) override;
    void remove() override;
    bool shown() const override { return icon_ != nullptr; }
    void setHandlers(std::function<void()> leftPress, std::function<void()> rightPress) override;

    void setIconName(const std::string& iconName);

  private:
    static int onButtonPress(GtkStatusIcon* icon, GdkEventButton* event, void* self);
    static void run(const std::function<void()>& handler);

    std::string iconName_;
    GtkStatusIcon* icon_ = nullptr;
    std::function<void()> leftPress_;
    std::function<void()> rightPress_;
};

}  // namespace velvane
