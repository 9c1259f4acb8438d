#pragma once

namespace velvane {

// The arithmetic of auto scroll: how often the page ticks, how far a tick moves it, and what
// the pointer in the strip along the page's right edge asks for.
class ScrollSpeed {
  public:
    // The interval that means "paused": the timer keeps ticking (and polls the pointer), nothing
    // scrolls.
    static constexpr int kPausedMs = 950;

    // SpeedSeed × 0.01, or 1.0 when SpeedSeed is 0.
    static float speedFactor(int speedSeed);
    // factor × 100 / speed² milliseconds, truncated; never below 1 ms, so that a seed that
    // would make it 0 or negative still gives a timer that runs. Speed is 1, 2 or 3.
    static int tickInterval(float factor, int speed);

    // Scroll steps: AutoScrollPage 0 moves one pixel every tick; 1, 2 and 4 move a whole, half
    // or quarter page (of the page's height) once every that many ticks.
    struct Step {
        int counter = 0;  // the ticks counted towards the next page step
        // The pixels to move on this tick: a page step is spent in 2-pixel moves, so an odd
        // count moves one pixel more.
        int pixels = 0;
    };
    static Step tick(int counter, int autoScrollPage, int pageHeight);

    // Mouse control: the pointer at (x, y) in a page of width × height, against a strip as wide
    // as a vertical scroll bar reaching from the top to an arrow's height above the bottom.
    // Outside the strip the value is kPausedMs; inside it goes from about 100 (top, slowest)
    // to 1 (bottom, fastest).
    struct Strip {
        int width = 0;
        int height = 0;
        int scrollBarWidth = 16;
        int arrowHeight = 16;
    };
    static int pointerInterval(const Strip& strip, int x, int y);
    // A restart is worth it only when the new interval differs by more than 5 ms.
    static bool worthRestart(int current, int wanted);
};

}  // namespace velvane
