#pragma once
#include <string>

#include "pagedata/CollectorPage.h"
#include "platform/Clock.h"

namespace velvane {

struct AppSettings;

// The rules of one collector line: its stamp, its text, the page it goes to and the switch that
// keeps it.
class CollectorLine {
  public:
    // "[MM/DD-hh:mm:ss] " from the local time, with the trailing blank.
    static std::string stamp(const LocalTime& time);
    // The line as stored, without its final CR LF: a text-collector entry gets the stamp on a line
    // of its own, an output line starts with the stamp. An empty stamp changes nothing.
    static std::string stamped(const std::string& text, int kind, const std::string& stamp);
    static CollectorPage target(int kind);
    // Kinds 11 to 15 are kept only while their switch is on; every other kind always is.
    static bool kept(int kind, const AppSettings& settings);
};

}  // namespace velvane
