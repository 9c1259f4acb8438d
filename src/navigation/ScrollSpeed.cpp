/*
 * Holds no state: the tick counter comes back in each Step and the caller passes it to the next
 * tick.
 */
#include "navigation/ScrollSpeed.h"

#include <cstdlib>

namespace velvane {

float ScrollSpeed::speedFactor(int speedSeed) {
    return speedSeed == 0 ? 1.0f : static_cast<float>(speedSeed) * 0.01f;
}

int ScrollSpeed::tickInterval(float factor, int speed) {
    if (speed < 1) speed = 1;
    // For factor 1.0, speed 2 gives 100 / 4 = 25 ms and speed 3 gives 11.1, truncated to 11.
    const float interval = factor * 100.0f / static_cast<float>(speed * speed);
    const int truncated = static_cast<int>(interval);
    return truncated < 1 ? 1 : truncated;
}

ScrollSpeed::Step ScrollSpeed::tick(int counter, int autoScrollPage, int pageHeight) {
    Step step;
    if (autoScrollPage != 1 && autoScrollPage != 2 && autoScrollPage != 4) {
        step.pixels = 1;
        return step;
    }
    step.counter = counter + 1;
    const int span = pageHeight / autoScrollPage;
    if (step.counter < span) return step;
    // The counter plus one, rounded down to even: a counter of 50 moves 50 pixels, one of 51 moves
    // 52.
    step.pixels = (step.counter + 1) / 2 * 2;
    step.counter = 0;
    return step;
}

int ScrollSpeed::pointerInterval(const Strip& strip, int x, int y) {
    const int bottom = strip.height - strip.arrowHeight;
    const bool inside = x >= strip.width - strip.scrollBarWidth && x <= strip.width && y >= 1 &&
                        y <= bottom && bottom > 0;
    if (!inside) return kPausedMs;
    // With bottom 500, y = 250 gives 101 - 50 = 51 and y = 500 gives 1.
    return 101 - y * 100 / bottom;
}

bool ScrollSpeed::worthRestart(int current, int wanted) {
    return std::abs(wanted - current) > 5;
}

}  // namespace velvane
