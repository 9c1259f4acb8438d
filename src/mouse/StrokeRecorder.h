#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace velvane {

// The strokes of the gesture being drawn: at most eight letters U, D, L, R, none equal to the
// one before it; an older stroke goes when a ninth comes. One serves the whole program, since
// only one gesture can be drawn at a time.
class StrokeRecorder {
  public:
    static constexpr std::size_t kMaxStrokes = 8;
    // A move of this many pixels or less from the anchor is no stroke.
    static constexpr int kThreshold = 8;

    // The stroke of a move from the anchor to (x, y): nothing when the move is too short or
    // exactly diagonal.
    static std::optional<char> strokeBetween(int anchorX, int anchorY, int x, int y);

    // Appends the stroke unless it repeats the last one; true when it was appended.
    bool add(char stroke);
    void clear() { read_ = write_ = 0; }
    bool empty() const { return read_ == write_; }
    std::string strokes() const;

  private:
    // One slot more than the strokes kept: equal indexes mean empty.
    std::array<char, kMaxStrokes + 1> ring_{};
    std::size_t read_ = 0;
    std::size_t write_ = 0;
};

}  // namespace velvane
