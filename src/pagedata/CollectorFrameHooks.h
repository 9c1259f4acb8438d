#pragma once
#include "pagedata/CCollectors.h"

namespace velvane {

class CWindowManager;
class IFrameView;

// The collectors' hooks into the page windows, their open-page operation and the frame's
// status bar. Image saving is left for page saving to fill.
CCollectors::Hooks collectorHooksFor(CWindowManager& windows, IFrameView& frameView);

}  // namespace velvane
