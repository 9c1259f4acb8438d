#pragma once
#include "pagedata/CFormData.h"

namespace velvane {

class CWindowManager;
class IFrameView;

// Form data's hooks into the page windows, their open-page operation and the frame's status
// bar. The dialog view is the toolkit's to fill.
CFormData::Hooks formDataHooksFor(CWindowManager& windows, IFrameView& frameView);

}  // namespace velvane
