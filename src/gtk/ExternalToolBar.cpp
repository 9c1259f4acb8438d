/*
 * A tool bar mirroring CExternalTools' list as buttons and separators, capped at
 * cmd::ExternalToolCount entries. Each button sends ExternalToolBase plus its position through the
 * command callback. rebuild discards every existing item and recreates them all. A click defers
 * its command to an idle pass, because running it directly could rebuild the bar and delete the
 * button whose handler is still running.
 */
#include "gtk/ExternalToolBar.h"

#include <gtkmm/icontheme.h>
#include <gtkmm/image.h>
#include <gtkmm/separatortoolitem.h>
#include <gtkmm/toolbutton.h>

#include "gtk/AddressDialogText.h"
#include "platform/Guard.h"
#include "tools/CExternalTools.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

constexpr int kIconSize = 16;

// A source containing a slash is a path. It is used only if it is a regular file not ending in
// ".ini": the theme icon named by its base name is preferred, otherwise the file is scaled to
// 16×16 keeping its aspect ratio. A source without a slash is a theme icon name. Empty, missing or
// unloadable sources give null.
Gtk::Image* iconFor(const std::string& source) {
    if (source.empty()) return nullptr;
    try {
        if (source.find('/') != std::string::npos) {
            // A plug-in's icon file, or the program's own name in the icon theme.
            if (Glib::file_test(source, Glib::FILE_TEST_IS_REGULAR) &&
                source.rfind(".ini") != source.size() - 4) {
                const auto name = Glib::path_get_basename(source);
                auto theme = Gtk::IconTheme::get_default();
                if (theme->has_icon(name))
                    return Gtk::make_managed<Gtk::Image>(theme->load_icon(name, kIconSize));
                auto pixbuf = Gdk::Pixbuf::create_from_file(source, kIconSize, kIconSize, true);
                return Gtk::make_managed<Gtk::Image>(pixbuf);
            }
            return nullptr;
        }
        auto theme = Gtk::IconTheme::get_default();
        if (theme->has_icon(source))
            return Gtk::make_managed<Gtk::Image>(theme->load_icon(source, kIconSize));
    } catch (const Glib::Error&) {
        // A file that is no picture: the button shows its label alone.
    }
    return nullptr;
}

}  // namespace

ExternalToolBar::ExternalToolBar(CExternalTools& tools, std::function<void(int id)> command)
    : tools_(tools), command_(std::move(command)) {
    set_toolbar_style(Gtk::TOOLBAR_BOTH_HORIZ);
    set_name("external-tool-bar");
    rebuild();
}

void ExternalToolBar::rebuild() {
    // The items were created with new and are owned by the bar, so each one is removed and then
    // deleted.
    for (Gtk::Widget* child : get_children()) {
        remove(*child);
        delete child;
    }
    const auto& list = tools_.tools();
    // Only the first ExternalToolCount tools get items, which keeps every id within
    // ExternalToolBase up to ExternalToolBase plus count minus 1.
    const int count = std::min<int>(static_cast<int>(list.size()), cmd::ExternalToolCount);
    for (int i = 0; i < count; ++i) {
        const ExternalTool& tool = list[static_cast<std::size_t>(i)];
        if (tool.isSeparator()) {
            append(*new Gtk::SeparatorToolItem());
            continue;
        }
        // Tools that start automatically are marked by a leading "*" on their label.
        auto* button =
            new Gtk::ToolButton(AddressDialogText::valid((tool.autoStart ? "*" : "") + tool.name));
        // Marking the button important makes its label show beside the icon in the
        // TOOLBAR_BOTH_HORIZ style.
        button->set_is_important(true);
        if (Gtk::Image* icon = iconFor(tools_.iconSourceOf(tool))) button->set_icon_widget(*icon);
        button->set_tooltip_text(AddressDialogText::valid(tools_.tooltipOf(tool)));
        // The id counts separators too, so the third entry in the list gives ExternalToolBase + 2.
        const int id = cmd::ExternalToolBase + i;
        button->signal_clicked().connect([this, id] {
            // The list may be rebuilt by the command: run it after this handler.
            // Tied to the bar: nothing runs once it is gone.
            Glib::signal_idle().connect_once(
                sigc::bind(sigc::mem_fun(*this, &ExternalToolBar::runCommand), id));
        });
        append(*button);
    }
    show_all();
}

// Runs the callback inside guard, one idle pass after the click that asked for it.
void ExternalToolBar::runCommand(int id) {
    guard("ExternalToolBar", [this, id] { command_(id); });
}

}  // namespace velvane
