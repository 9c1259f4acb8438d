#pragma once
#include "pagedata/CCollectors.h"

namespace velvane {

class CMainFrame;

// The collectors' hooks into the main frame: its pages, its open-page operation and its status
// bar. Image saving is left for page saving to fill.
CCollectors::Hooks collectorHooksFor(CMainFrame& frame);

}  // namespace velvane
