// The program: starts Velvane and runs its main loop.
#include <gtkmm.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/GtkProgram.h"
#include "gtk/MainLoopStallWatch.h"

int main(int argc, char** argv) {
    using namespace velvane;
    // The toolkit's own switches (--display, --class, ...) leave argv here; no display is
    // opened yet.
    gtk_parse_args(&argc, &argv);
    std::error_code error;
    const std::string workingFolder = std::filesystem::current_path(error).string();
    const CommandLine line =
        CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), workingFolder);
    if (line.endsAtOnce()) return 0;

    // Answered before the toolkit starts, so they work without a display.
    if (line.help || line.version || !line.unknownSwitch.empty()) {
        CVelvaneApp::useLanguageOfSettings(CVelvaneApp::locateProgramFolder(argv[0]));
        if (!line.unknownSwitch.empty()) {
            std::cerr << str(ids::UnknownSwitch) << line.unknownSwitch << "\n";
            return 2;
        }
        const std::string name =
            std::filesystem::path(argc > 0 ? argv[0] : "velvane").filename().string();
        std::cout << (line.help ? CommandLine::usage(name) : CommandLine::versionText());
        return 0;
    }

    Gtk::Main kit(argc, argv);
    GtkProgram::Options options;
    options.programFolder = CVelvaneApp::locateProgramFolder(argv[0]);
    GtkProgram program(options);
    // A start that handed its argument to the running instance has done its work.
    if (program.start(line) != CVelvaneApp::StartResult::Run) return 0;
    // Measurement only: off unless the environment names a stall log.
    const std::unique_ptr<MainLoopStallWatch> stallWatch(
        MainLoopStallWatch::startFromEnvironment([&program] { return program.pageWindowCount(); }));
    if (!program.finished()) Gtk::Main::run();
    return 0;
}
