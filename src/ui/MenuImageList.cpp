/*
 * Finds a command's place in the combined menu image list by trying the tool bar catalogue, then
 * the system bar buttons, then the menu-only strip.
 */
#include "ui/MenuImageList.h"

#include <array>
#include <utility>

#include "ui/CommandIds.h"
#include "ui/SystemBarButtons.h"
#include "ui/ToolBarCatalogue.h"

namespace velvane {
namespace {

// The commands drawn in "MainMenu.bmp", by their image there.
constexpr std::array kMenuOnly = {
    cmd::AddToFavorites, cmd::PageManager, cmd::Collector,       cmd::SelectLanguage, cmd::Exit,
    cmd::LockTab,        cmd::MarkTab,     cmd::SetSearchEngine, cmd::CleanAll};

}  // namespace

int MenuImageList::positionOf(int command) {
    if (command == 0) return -1;
    if (const auto index = ToolBarCatalogue::indexOf(command)) {
        const int image = ToolBarCatalogue::at(*index).image;
        // An image number outside the tool strip's 40 places falls through to the later searches.
        if (image >= 0 && image < kToolImages) return image;
    }
    for (const SystemBarButtons::Button& button : SystemBarButtons::all())
        if (button.command == command) return kToolImages + button.image;
    for (std::size_t i = 0; i < kMenuOnly.size(); ++i)
        if (kMenuOnly[i] == command) return kMenuOffset + static_cast<int>(i);
    return -1;
}

}  // namespace velvane
