// The program: starts Velvane and runs its main loop.
#include <gtkmm.h>

#include "gtk/GtkProgram.h"

int main(int argc, char** argv) {
    using namespace velvane;
    const CommandLine line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (line.endsAtOnce()) return 0;

    Gtk::Main kit(argc, argv);
    GtkProgram::Options options;
    options.programFolder = CVelvaneApp::locateProgramFolder(argv[0]);
    GtkProgram program(options);
    // A start that handed its argument to the running instance has done its work.
    if (program.start(line) != CVelvaneApp::StartResult::Run) return 0;
    if (!program.finished()) Gtk::Main::run();
    return 0;
}
