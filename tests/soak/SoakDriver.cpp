// The whole program on a program folder, as main() runs it, with a driver that acts as the user
// would: for the kill soak (bench/kill-soak.sh) one action that writes files, then it runs on
// until the script kills it; for the leak soak (bench/leak-soak.sh) tabs opened and closed in
// batches. What it did goes to standard output, one line each, for the scripts to read.
//
//   soak_driver kill <program folder> <runtime folder> <close|option|filter|collector> <tag>
//   soak_driver leak <program folder> <runtime folder> <page address> <tabs> <batch>
//   soak_driver leak-bare <program folder> <runtime folder> <page address> <tabs> <batch>
//     the same tabs in bare engine views, nothing of the program's (folders unused)
#include <glib-unix.h>
#include <gtkmm.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "BareEngineSoak.h"
#include "SoakLoop.h"
#include "app/settings/AppSettings.h"
#include "app/settings/GeneralSettingsWriter.h"
#include "app/settings/SettingsStore.h"
#include "filters/CAdFilters.h"
#include "filters/FilterLists.h"
#include "gtk/GtkProgram.h"
#include "gtk/WebKitPageEngine.h"
#include "pagedata/CCollectors.h"
#include "pagedata/CollectorPage.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"
#include "windows/VisitFile.h"

namespace {

using namespace velvane;

using soak::runUntil;
using soak::say;

// Every dialog the start brings up is answered OK; the crash recovery's Page Manager offers the
// pages of the crashed run, which the script checks.
void answerDialogs(const std::string& lastVisitFile) {
    Glib::signal_timeout().connect(
        [lastVisitFile] {
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
                if (!dialog || !dialog->get_visible()) continue;
                say("dialog " + std::to_string(VisitFile::read(lastVisitFile).size()) + " " +
                    dialog->get_title());
                dialog->response(Gtk::RESPONSE_OK);
            }
            return true;
        },
        50);
}

bool pagesLoaded(CMainFrame& frame) {
    for (int i = 0; i < frame.pageCount(); ++i)
        if (frame.page(i).view().nav.loadProgress() != Progress::Complete) return false;
    return frame.pageCount() > 0;
}

int killRound(GtkProgram& program, const std::string& action, const std::string& tag) {
    CMainFrame& frame = *program.app().frame();
    // Started, the delayed initialisation done (filters and collector loaded), the page in
    // front shown (the others wait for their first showing).
    runUntil(
        [&] {
            return program.app().delayedInitialisationDone() && frame.activePage() &&
                   frame.activePage()->view().nav.loadProgress() == Progress::Complete;
        },
        20);
    say("pages " + std::to_string(frame.pageCount()));
    if (action == "close") {
        CChildFrame* page = frame.activePage();
        if (!page) {
            say("did close nothing");
        } else {
            const std::string address = page->view().location();
            frame.closePage(page);
            say("did close " + address);
        }
    } else if (action == "option") {
        // As the options dialog's OK does: what differs is stored and written at once.
        AppSettings& settings = program.app().settings();
        AppSettings edited = settings;
        edited.maxWins = settings.maxWins >= 400 ? 100 : settings.maxWins + 1;
        applyChangedSettings(settings, edited, SettingsStore(program.app().paths().settingsFile));
        program.app().writer().requestSave();
        say("did option MaxWins " + std::to_string(settings.maxWins));
    } else if (action == "filter") {
        const std::string entry = "http://" + tag + ".soak.test/*";
        if (frame.filters().lists().addToPopupFilter(entry)) frame.filters().popupListsChanged();
        say("did filter " + entry);
    } else if (action == "collector") {
        frame.collectors().addLine("collected " + tag, CollectorKind::Text);
        say("did collector collected " + tag);
    } else {
        std::cerr << "unknown action " << action << "\n";
        return 2;
    }
    // On until the script kills it.
    Gtk::Main::run();
    return 0;
}

// Engine views made for the soak's tabs and not yet finalized: a closed tab's view that lives on
// keeps its engine's whole page state with it.
int viewsAlive = 0;

void watchView(CChildFrame& page) {
    auto* engine = dynamic_cast<WebKitPageEngine*>(&page.view().engine());
    if (!engine) return;
    ++viewsAlive;
    g_object_weak_ref(
        G_OBJECT(engine->widget()), +[](gpointer, GObject*) { --viewsAlive; }, nullptr);
}

int leakSoak(GtkProgram& program, const std::string& address, int tabs, int batch) {
    CMainFrame& frame = *program.app().frame();
    runUntil([&] { return frame.pageCount() > 0 && pagesLoaded(frame); }, 30);
    // The script asks for each batch with a line on standard input.
    bool go = false;
    soak::setOnEachInputLine(go);
    say("ready");
    CChildFrame* home = frame.activePage();
    for (int opened = 0, round = 1; opened < tabs; ++round) {
        runUntil([&] { return go; }, 3600);
        go = false;
        // Opened as the user opens links in new tabs; the open queue paces them.
        int count = 0;
        for (; count < batch && opened < tabs; ++count, ++opened)
            frame.open({.url = address + "?tab=" + std::to_string(opened), .activate = false});
        const bool loaded =
            runUntil([&] { return frame.pageCount() == 1 + count && pagesLoaded(frame); }, 300);
        for (int i = frame.pageCount() - 1; i >= 0; --i) {
            if (&frame.page(i) == home) continue;
            watchView(frame.page(i));
            frame.closePage(&frame.page(i));
        }
        runUntil([&] { return frame.pageCount() == 1 && program.pageWindowCount() == 1; }, 60);
        say("batch " + std::to_string(round) + (loaded ? " loaded" : " not-loaded") + " pages " +
            std::to_string(frame.pageCount()) + " windows " +
            std::to_string(program.pageWindowCount()) + " views-alive " +
            std::to_string(viewsAlive));
    }
    runUntil([&] { return go; }, 3600);
    say("end");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr
            << "usage: soak_driver kill|leak|leak-bare <program folder> <runtime folder> ...\n";
        return 2;
    }
    const std::string mode = argv[1];
    Gtk::Main kit(argc, argv);
    if (mode == "leak-bare" && argc == 7)
        return bareEngineLeakSoak(argv[4], std::stoi(argv[5]), std::stoi(argv[6]));
    GtkProgram::Options options;
    options.programFolder = argv[2];
    if (options.programFolder.back() != '/') options.programFolder += '/';
    options.instanceFolder = argv[3];
    options.ephemeralEngine = true;
    options.extensionFolder = std::string(VELVANE_BINARY_DIR) + "/lib";
    GtkProgram program(options);
    answerDialogs(options.programFolder + "User/LastVisit.ini");
    CommandLine line;
    if (mode == "leak") line.fileArgument = argv[4];
    if (program.start(line) != CVelvaneApp::StartResult::Run || !program.app().frame()) {
        std::cerr << "the program did not start\n";
        return 1;
    }
    if (mode == "kill" && argc == 6) return killRound(program, argv[4], argv[5]);
    if (mode == "leak" && argc == 7)
        return leakSoak(program, argv[4], std::stoi(argv[5]), std::stoi(argv[6]));
    std::cerr << "bad arguments for " << mode << "\n";
    return 2;
}
