/*
 * Turns pointer moves into direction letters and keeps the latest strokes in a nine-slot ring. The
 * spare slot means equal read and write indexes always mean empty. add drops a repeat of the last
 * stroke and, when the ring is full, the oldest stroke.
 */
#include "mouse/StrokeRecorder.h"

#include <cstdlib>

namespace velvane {

std::optional<char> StrokeRecorder::strokeBetween(int anchorX, int anchorY, int x, int y) {
    const long dx = static_cast<long>(x) - anchorX;
    const long dy = static_cast<long>(y) - anchorY;
    // Comparing squared lengths avoids a square root, and the long casts keep the products wide. A
    // move to (6, 6) passes, since 72 exceeds 64, but gives nothing because it is exactly
    // diagonal.
    if (dx * dx + dy * dy <= static_cast<long>(kThreshold) * kThreshold) return std::nullopt;
    const long ax = std::labs(dx);
    const long ay = std::labs(dy);
    if (ax > ay) return dx > 0 ? 'R' : 'L';
    if (ay > ax) return dy > 0 ? 'D' : 'U';
    return std::nullopt;
}

bool StrokeRecorder::add(char stroke) {
    if (!empty()) {
        // The last written slot is the one before write_, wrapping round, so write_ 0 gives slot
        // 8.
        const std::size_t last = (write_ + ring_.size() - 1) % ring_.size();
        if (ring_[last] == stroke) return false;
    }
    ring_[write_] = stroke;
    write_ = (write_ + 1) % ring_.size();
    // If write_ caught up with read_, the ring would look empty, so the oldest stroke is dropped;
    // nine strokes leave the last eight.
    if (write_ == read_) read_ = (read_ + 1) % ring_.size();
    return true;
}

std::string StrokeRecorder::strokes() const {
    std::string out;
    for (std::size_t i = read_; i != write_; i = (i + 1) % ring_.size()) out += ring_[i];
    return out;
}

}  // namespace velvane
