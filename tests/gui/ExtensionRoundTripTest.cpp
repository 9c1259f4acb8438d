#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gtk/WebKitContext.h"
#include "gtk/WebKitPageEngine.h"

namespace velvane::gui {
namespace {

TEST(ExtensionRoundTripTest, PingComesBackAsPongWithTheSamePayload) {
    WebKitPageEngine engine(testEngineContext().context(), nullptr);
    OffscreenHost host(engine.widget());
    RecordingEngineEvents events;
    engine.setEvents(&events);
    engine.navigate(navigation("about:blank"));
    ASSERT_TRUE(waitUntil([&] { return events.has("DocumentComplete"); })) << events.dump();

    const std::string payload = "{\"id\":7,\"text\":\"h\xC3\xA9llo\"}";
    engine.sendExtensionMessage("velvane.ping", payload);
    ASSERT_TRUE(waitUntil([&] { return events.has("ExtensionMessage"); }))
        << "no answer from the extension in " << testEngineContext().extensionFolder();
    int pong = events.find("ExtensionMessage");
    EXPECT_EQ(events.events[pong].text, "velvane.pong");
    EXPECT_EQ(events.events[pong].detail, payload);

    // Names the extension does not know get no answer.
    engine.sendExtensionMessage("velvane.unknown", "x");
    runMainLoopFor(300ms);
    EXPECT_EQ(events.count("ExtensionMessage"), 1);
}

}  // namespace
}  // namespace velvane::gui
