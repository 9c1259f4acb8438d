#pragma once
#include <cstddef>
#include <deque>
#include <string>

namespace velvane {

// What the engine reported under the pointer, kept for the points the logic asks about. The
// engine hit-tests only where the pointer is, and tells about it a moment after the pointer
// moved: a press can come before the report for its own point.
class PointerLinks {
  public:
    static constexpr std::size_t kPressesKept = 8;

    void pointerMoved(int x, int y);
    // The engine's report for the pointer's place: the link there (empty for none) and whether
    // the element there takes typed text.
    void targetReported(const std::string& link, bool editable);
    void pressed(int x, int y);

    // The link at a press point, else at the pointer's place, else none.
    std::string linkAt(int x, int y) const;
    // Whether the last press landed on an element that takes typed text.
    bool lastPressEditable() const { return presses_.empty() ? false : presses_.back().editable; }
    // A new document: nothing known of it.
    void clear();

  private:
    struct Press {
        int x;
        int y;
        std::string link;
        bool editable;
    };

    int pointerX_ = -1;
    int pointerY_ = -1;
    std::string link_;
    bool editable_ = false;
    bool movedSincePress_ = true;
    std::deque<Press> presses_;
};

}  // namespace velvane
