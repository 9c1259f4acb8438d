#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"
#include "tools/CleanKinds.h"

namespace velvane {

class CleanAllModel;
class CommandTable;
struct AppSettings;

// Cleaning of browsing traces: the engine's cache and cookies, and the lists of the features that
// own the other kinds, one kind at a time, in the Clean All dialog's choice, or at exit.
class CCleaning {
  public:
    // How the engine's data is cleaned; wait: return only when the engine finished (at exit).
    enum class EngineData { Cache, Cookies };

    // The owners' clear operations; an empty one means that kind cannot be cleaned now.
    struct Operations {
        std::function<bool(EngineData which, bool wait)> engineData;
        std::function<void()> formData;
        std::function<void()> history;
        std::function<void()> typedAddress;
        std::function<void()> undoClose;
    } operations;

    // Hooks of features not built yet.
    struct Pending {
        // Empties the typed search keywords (the search bar's feature).
        std::function<void()> typedSearch;
    } pending;

    // Runs the Clean All dialog on the model; true for OK.
    std::function<bool(CleanAllModel& model)> dialog;

    CCleaning(PlatformServices& platform, AppSettings& settings, std::string settingsFile);

    void registerCommands(CommandTable& commands);

    // Cleans the kinds in cleaning order; silent, except that kinds that could not run are named
    // in the status bar. Returns the kinds that ran.
    std::vector<CleanKind> clean(const std::vector<CleanKind>& kinds, bool wait = false);
    // "Clean System A&ll Data...": the dialog, then the checked kinds.
    void cleanAll();
    // The exit's cleaning: the kinds switched on for the close, waiting for the engine.
    void cleanAtClose();

  private:
    bool run(CleanKind kind, bool wait);

    PlatformServices& platform_;
    AppSettings& settings_;
    std::string settingsFile_;
};

}  // namespace velvane
