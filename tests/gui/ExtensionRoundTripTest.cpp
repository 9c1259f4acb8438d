/*
 * Checks that a message sent to the web-process extension comes back as "velvane.pong" with the
 * same payload, and that an unknown name gets no answer. The engine runs on the shared test
 * context, is shown offscreen and loads about:blank, and messages are sent only after
 * DocumentComplete has arrived.
 */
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

    // The payload mixes escaped quotes with non-ASCII bytes, so the equality below checks that it
    // crosses byte for byte.
    const std::string payload = "{\"id\":7,\"text\":\"h\xC3\xA9llo\"}";
    engine.sendExtensionMessage("velvane.ping", payload);
    ASSERT_TRUE(waitUntil([&] { return events.has("ExtensionMessage"); }))
        << "no answer from the extension in " << testEngineContext().extensionFolder();
    int pong = events.find("ExtensionMessage");
    EXPECT_EQ(events.events[pong].text, "velvane.pong");
    EXPECT_EQ(events.events[pong].detail, payload);

    // Names the extension does not know get no answer: the ping sent after it is the next
    // message back.
    engine.sendExtensionMessage("velvane.unknown", "x");
    ASSERT_TRUE(extensionRoundTrip(engine, events));
    // Exactly two replies: the first pong and the round trip's, so the unknown name added none.
    EXPECT_EQ(events.count("ExtensionMessage"), 2) << events.dump();
    // Searching from pong + 1 skips the first reply and finds the second.
    EXPECT_EQ(events.events[events.find("ExtensionMessage", {}, pong + 1)].text, "velvane.pong");
}

}  // namespace
}  // namespace velvane::gui
