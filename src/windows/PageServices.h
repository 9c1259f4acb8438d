#pragma once

namespace velvane {

class CommandSink;
class ExternalHandOff;
class FrameChrome;
struct AppPaths;
struct AppSettings;
struct PageEventHooks;
struct PlatformServices;

// What the window manager, its page windows, their views and the navigation handlers work
// with. The main frame assembles one; each part takes only the references it uses.
struct PageServices {
    PlatformServices& platform;
    const AppPaths& paths;
    AppSettings& settings;
    // Where navigation events reach the features built elsewhere.
    PageEventHooks& hooks;
    FrameChrome& chrome;
    CommandSink& commands;
    // FTP addresses and local folders go to programs outside.
    ExternalHandOff& handOff;
};

}  // namespace velvane
