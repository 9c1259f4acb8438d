#pragma once
#include "pagedata/LinkList.h"
#include "pagedata/PageSaving.h"

namespace velvane {

class CCollectors;
class CWindowManager;

// Page saving's and the link list's hooks into the page windows, their tabs, the open queue and
// the collectors.
PageSaving::Hooks pageSavingHooksFor(CWindowManager& windows, CCollectors& collectors);
LinkList::Hooks linkListHooksFor(CWindowManager& windows);

}  // namespace velvane
