#pragma once
#include <string>

#include "platform/Sound.h"

struct ca_context;

namespace velvane {

// Plays sound files through the desktop's event-sound service without waiting for them.
class GtkSound : public ISound {
  public:
    GtkSound() = default;
    ~GtkSound() override;
    GtkSound(const GtkSound&) = delete;
    GtkSound& operator=(const GtkSound&) = delete;

    bool playFile(const std::string& path) override;

  private:
    bool open();

    ca_context* context_ = nullptr;
    bool failed_ = false;
};

}  // namespace velvane
