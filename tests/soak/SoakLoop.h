#pragma once
#include <functional>
#include <string>

namespace velvane::soak {

// One line to standard output, for the bench script to read.
void say(const std::string& line);

// Runs the main loop until done() holds or seconds pass; false on time-out.
bool runUntil(const std::function<bool()>& done, double seconds);

// Sets go whenever the script writes a line to standard input; ends the process when the script
// closes it.
void setOnEachInputLine(bool& go);

}  // namespace velvane::soak
