#pragma once

namespace velvane {

// How a visit reached its page; the numbers are what the history file stores.
enum class HistoryTransition : int {
    Link = 1,      // a link, a script, a favorite or anything else but the cases below
    Typed = 2,     // the address bar's Go or a picked entry of its list
    Reload = 3,    // the page loaded again over itself
    Redirect = 4,  // the server or the page sent the load on to this address
};

}  // namespace velvane
