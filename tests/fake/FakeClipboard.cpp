/*
 * Keeps the latest text and a log of every write.
 */
#include "fake/FakeClipboard.h"

namespace velvane {

void FakeClipboard::setText(const std::string& text) {
    text_ = text;
    writes_.push_back(text);
}

}  // namespace velvane
