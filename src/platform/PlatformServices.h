/*
 * Bundles every outside service the logic uses into one struct, handed to the application object
 * at start, so the logic reaches the platform only through these interfaces.
 */
#pragma once
#include "platform/BackgroundWork.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ExtensionBroadcast.h"
#include "platform/FrameView.h"
#include "platform/HotKey.h"
#include "platform/Keyboard.h"
#include "platform/ListFetcher.h"
#include "platform/PageEngine.h"
#include "platform/PlatformValues.h"
#include "platform/Scheduler.h"
#include "platform/ScreenMetrics.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/SystemFigures.h"
#include "platform/TrayIcon.h"

namespace velvane {

// Everything the logic reaches outside itself, handed to the application object at start.
struct PlatformServices {
    // Each member is a reference: the services must outlive this struct and everything holding it,
    // and the struct cannot be reassigned once built.
    IScheduler& scheduler;
    IClock& clock;
    IShell& shell;
    IClipboard& clipboard;
    IModifierKeys& keys;
    IDialogs& dialogs;
    IPlatformValues& platformValues;
    ISound& sound;
    ISystemFigures& systemFigures;
    IScreenMetrics& screen;
    ITrayIcon& tray;
    IHotKey& hotKey;
    IPageEngineFactory& engines;
    IFrameView& frame;
    IExtensionBroadcast& extensions;
    IListFetcher& listFetcher;
    IBackgroundWork& background;
};

}  // namespace velvane
