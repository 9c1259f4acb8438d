#pragma once
#include "fake/FakeBackgroundWork.h"
#include "fake/FakeClipboard.h"
#include "fake/FakeClock.h"
#include "fake/FakeDialogs.h"
#include "fake/FakeExtensionBroadcast.h"
#include "fake/FakeHotKey.h"
#include "fake/FakeListFetcher.h"
#include "fake/FakeModifierKeys.h"
#include "fake/FakePageEngineFactory.h"
#include "fake/FakePlatformValues.h"
#include "fake/FakeScheduler.h"
#include "fake/FakeScreenMetrics.h"
#include "fake/FakeShell.h"
#include "fake/FakeSound.h"
#include "fake/FakeSystemFigures.h"
#include "fake/FakeTrayIcon.h"
#include "platform/PlatformServices.h"

namespace velvane {

// One of each fake, for test fixtures. The scheduler moves the clock, so timer ticks read the
// time they fire at.
struct FakePlatform {
    FakePlatform() { scheduler.attachClock(&clock); }
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    FakeClock clock;
    FakeScheduler scheduler;
    FakeShell shell;
    FakeClipboard clipboard;
    FakeModifierKeys modifierKeys;
    FakeDialogs dialogs;
    FakePlatformValues platformValues;
    FakeSound sound;
    FakeSystemFigures systemFigures;
    FakeScreenMetrics screenMetrics;
    FakeTrayIcon trayIcon;
    FakeHotKey hotKey;
    FakePageEngineFactory engines;
    FakeExtensionBroadcast extensions;
    FakeListFetcher listFetcher;
    FakeBackgroundWork background;

    // The services a test hands to the logic, with the given frame window.
    PlatformServices services(IFrameView& frame) {
        return PlatformServices{scheduler,   clock,          shell,   clipboard,     modifierKeys,
                                dialogs,     platformValues, sound,   systemFigures, screenMetrics,
                                trayIcon,    hotKey,         engines, frame,         extensions,
                                listFetcher, background};
    }
};

}  // namespace velvane
