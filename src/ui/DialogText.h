#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velvane {

// Text from outside (a page's arguments, an address) shown in a dialog: at most maxBytes bytes,
// never cut inside a UTF-8 character, with "..." where it was cut, so that no dialog grows past
// what the screen and the window system allow. The dialogs wrap its lines.
inline constexpr std::size_t kDialogTextBytes = 1024;
// A part of a dialog's text (an address, a name put into a sentence).
inline constexpr std::size_t kDialogPartBytes = 200;

std::string cutDialogText(std::string_view text, std::size_t maxBytes = kDialogTextBytes);

}  // namespace velvane
