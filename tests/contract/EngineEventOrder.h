#pragma once
// The order of page events for the navigations every engine must tell alike. The fake engine's
// unit test and the real engine's GUI test both check it, so the fake cannot drift from WebKit.
//
// Every case starts on "/start" (titled "Start"), already shown, its events forgotten. The site
// serves "/page" titled "Page" and "/posted" titled "Posted"; "/moved" redirects to "/page";
// "/down" cannot be reached. Addresses are written without scheme and host.
#include <string>
#include <vector>

namespace velvane::contract {

enum class Navigation {
    Plain,      // the program loads "/page"
    Redirect,   // the program loads "/moved"
    Post,       // the program posts a form to "/posted"
    Fragment,   // the page follows its link to "#part" (id "to-part")
    Error,      // the program loads "/down"
    NewWindow,  // the page opens "/page" in a new window the program adopts
};

struct EventOrderCase {
    const char* name;
    Navigation navigation;
    std::vector<std::string> page;       // the events of the page
    std::vector<std::string> newWindow;  // the events of the window it opened
};

inline const std::vector<EventOrderCase>& eventOrderCases() {
    static const std::vector<EventOrderCase> cases = {
        {.name = "plain load",
         .navigation = Navigation::Plain,
         .page = {"BeforeNavigate2 /page", "NavigateComplete2 /page", "TitleChange Page",
                  "DocumentComplete /page"}},
        {.name = "redirect",
         .navigation = Navigation::Redirect,
         .page = {"BeforeNavigate2 /moved", "BeforeNavigate2 /page", "NavigateComplete2 /page",
                  "TitleChange Page", "DocumentComplete /page"}},
        {.name = "POST",
         .navigation = Navigation::Post,
         .page = {"BeforeNavigate2 /posted POST", "NavigateComplete2 /posted", "TitleChange Posted",
                  "DocumentComplete /posted"}},
        {.name = "fragment",
         .navigation = Navigation::Fragment,
         .page = {"BeforeNavigate2 /start#part", "NavigateComplete2 /start#part",
                  "DocumentComplete /start#part"}},
        {.name = "failed load",
         .navigation = Navigation::Error,
         .page = {"BeforeNavigate2 /down", "LoadFailed /down"}},
        {.name = "new window",
         .navigation = Navigation::NewWindow,
         .page = {"NewWindow2 /page"},
         .newWindow = {"BeforeNavigate2 /page", "NavigateComplete2 /page", "TitleChange Page",
                       "DocumentComplete /page"}},
    };
    return cases;
}

// The lines of EventLines that the contract compares: progress, command states and status texts
// left out (the engines report them as often as they like), failure reasons cut, addresses
// without scheme and host, and a POST marked.
inline std::vector<std::string> eventOrder(const std::vector<std::string>& lines) {
    auto local = [](std::string text) {
        for (const char* scheme : {"http://", "https://"}) {
            const std::string::size_type at = text.find(scheme);
            if (at == std::string::npos) continue;
            const std::string::size_type path = text.find('/', at + std::string(scheme).size());
            text.erase(at, (path == std::string::npos ? text.size() : path) - at);
        }
        return text;
    };
    std::vector<std::string> order;
    for (const std::string& line : lines) {
        const std::string kind = line.substr(0, line.find(' '));
        if (kind == "ProgressChange" || kind == "CommandStateChange" || kind == "StatusTextChange")
            continue;
        std::string kept = local(line);
        if (kind == "LoadFailed") kept = kept.substr(0, kept.find(' ', kind.size() + 1));
        order.push_back(kept);
    }
    return order;
}

}  // namespace velvane::contract
