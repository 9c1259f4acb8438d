/*
 * Sets all three modifier states at once for a test.
 */
#include "fake/FakeModifierKeys.h"

namespace velvane {

void FakeModifierKeys::set(bool control, bool shift, bool alt) {
    control_ = control;
    shift_ = shift;
    alt_ = alt;
}

}  // namespace velvane
