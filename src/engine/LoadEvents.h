#pragma once
// What the engine adapter tells the load tracker: plain events with named fields, one per kind of
// engine news, so the tracker never sees the toolkit.
#include <string>

namespace velvane {

// Why the engine asks about a navigation.
enum class NavigationKind {
    LinkClicked,
    FormSubmitted,
    BackForward,
    Reload,
    FormResubmitted,
    Other
};

// The engine asks whether the page may go to url.
struct NavigationAsked {
    std::string url;
    NavigationKind kind = NavigationKind::Other;
    bool userGesture = false;
    int mouseButton = 0;  // of a clicked link: 1 left, 2 middle; 0 otherwise
    bool post = false;    // the request is a POST (the engine does not show its body)
    bool redirect = false;
};

// The answer: go, stay, or wait (the tracker answers later through its host, by heldId).
struct NavigationAnswer {
    enum class Verdict { Use, Ignore, Later };
    Verdict verdict = Verdict::Use;
    unsigned heldId = 0;
};

// The steps of one load of the page, as the engine reports them.
enum class LoadStep { Started, Redirected, Committed, Finished };

struct LoadChanged {
    LoadStep step = LoadStep::Started;
    std::string uri;  // the engine's address at that step
};

struct LoadFailure {
    std::string uri;
    // A load the program replaced or called off itself comes back as a failure too; it is none
    // of the page's.
    bool ownCancellation = false;
    std::string reason;
};

// The engine's address changed outside the steps of a load (or during one).
struct AddressChanged {
    std::string uri;
    bool engineLoading = false;
};

// The page asks for a new window.
struct WindowAsked {
    std::string url;
    bool userGesture = false;
    std::string frameName;  // as the engine names the new window's target
};

}  // namespace velvane
