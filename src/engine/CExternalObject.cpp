/*
 * Handles the window.external calls a page makes, deciding for each call whether it may act and
 * whether the user must be asked first. onCall marks itself busy and keeps the caller's question
 * budget for the length of one call, then dispatches by method name to handlers that pass the real
 * work to hooks supplied by other features. Trust comes from resolving both reported addresses to
 * real paths and requiring both to lie inside the program folder. Each yes/no question goes
 * through askYesNo, which consults the budget first.
 */
#include "engine/CExternalObject.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <optional>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "platform/Guard.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/DialogText.h"

namespace velvane {
namespace {

constexpr int kCleaningCommands[] = {
    cmd::CleanCookies,  cmd::CleanHistory,     cmd::CleanCache,    cmd::CleanTypedAddress,
    cmd::CleanFormData, cmd::CleanTypedSearch, cmd::CleanUndoClose};

// Accepts only text that is wholly a decimal int: "12" gives 12 and "-3" gives -3, while "12a",
// "", " 12", "+12" and values beyond int range give nothing, since from_chars must consume every
// byte without error.
std::optional<int> parseInteger(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The local path of a file: address ("file:///p" or "file://localhost/p"), escapes decoded;
// nothing for anything else.
std::optional<std::string> fileAddressPath(std::string_view address) {
    constexpr std::string_view kScheme = "file://";
    if (address.size() < kScheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return std::nullopt;
    std::string_view rest = address.substr(kScheme.size());
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    rest = rest.substr(0, rest.find_first_of("?#"));

    // An escaped NUL would cut the path short where the system reads it.
    if (rest.find("%00") != std::string_view::npos) return std::nullopt;
    return strictPercentDecoded(rest);
}

std::optional<std::string> realPath(const std::string& path) {
    // realpath with a null buffer returns storage from malloc, so the text is copied and the
    // buffer released with free. It resolves symbolic links and "..", and gives nothing for a path
    // that does not exist.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// Replaces %1 and %2 in one pass, so that text put in is never read again.
std::string fillIn(const std::string& pattern, const std::string& first,
                   const std::string& second) {
    std::string out;
    // For the pattern "Add %2 from %1?" with first "x%2" and second "p", the result is "Add p from
    // x%2?". A '%' followed by any other character, or standing last, is copied as it is.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            out += pattern[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

CExternalObject::CExternalObject(IDialogs& dialogs, std::string programFolder, Hooks hooks)
    : dialogs_(dialogs), programFolder_(std::move(programFolder)), hooks_(std::move(hooks)) {}

void CExternalObject::onCall(const ExternalCall& call, const MayAsk& mayAsk) {
    // answering_ stays set through any dialog a handler opens, so a call arriving meanwhile is
    // logged and dropped instead of stacking a second dialog.
    if (answering_) {
        Log::warning("external", "dropped " + call.method + " while an earlier call waits");
        return;
    }
    answering_ = true;
    // Points at the caller's object only during this call; once it is reset to null, mayAsk allows
    // everything again.
    mayAsk_ = &mayAsk;
    guard("CExternalObject::onCall", [&] {
        // addFavorite answers in any letter case; the extension sends the name as written here.
        if (call.method == "addFavorite")
            addFavorite(call);
        else if (call.method == "addProxy")
            addProxy(call);
        else if (call.method == "vbExec")
            vbExec(call);
    });
    mayAsk_ = nullptr;
    answering_ = false;
}

bool CExternalObject::isProgramFolderPage(std::string_view frameAddress,
                                          const std::string& programFolder) {
    const auto path = fileAddressPath(frameAddress);
    if (!path || programFolder.empty()) return false;
    const auto page = realPath(*path);
    auto folder = realPath(programFolder);
    if (!page || !folder) return false;
    // The trailing '/' keeps a sibling folder from matching: with folder "/opt/app", "/opt/app2/x"
    // fails. The page must be longer than the folder, so the folder itself fails while
    // "/opt/app/help.html" passes.
    if (folder->back() != '/') *folder += '/';
    return page->size() > folder->size() && page->compare(0, folder->size(), *folder) == 0;
}

bool CExternalObject::isCleaningCommand(int id) {
    for (int cleaning : kCleaningCommands)
        if (cleaning == id) return true;
    return false;
}

bool CExternalObject::fromProgramFolder(const ExternalCall& call) const {
    // The frame as the web process reports it and the page as this process knows it: a frame
    // of a web page never passes, whatever its process claims.
    return isProgramFolderPage(call.frameAddress, programFolder_) &&
           isProgramFolderPage(call.viewAddress, programFolder_);
}

bool CExternalObject::mayAsk() const {
    // No budget, an empty one, or one that still has room allows the question; only a refusal is
    // logged and denied.
    if (!mayAsk_ || !*mayAsk_ || (*mayAsk_)()) return true;
    Log::warning("external", "a question refused unasked: the page asked too many");
    return false;
}

bool CExternalObject::askYesNo(const std::string& text) {
    if (!mayAsk()) return false;
    return dialogs_.messageBox(text, str(ids::AppTitle),
                               MessageBox::YesNo | MessageBox::IconQuestion) == MessageBox::IdYes;
}

void CExternalObject::addFavorite(const ExternalCall& call) {
    if (call.arguments.empty() || !hooks_.addFavorite || !mayAsk()) return;
    // The name is only a suggestion the dialog shows; the address stays whole.
    hooks_.addFavorite(call.arguments[0],
                       call.arguments.size() > 1 ? cutDialogText(call.arguments[1]) : "");
}

void CExternalObject::addProxy(const ExternalCall& call) {
    if (call.arguments.size() != 4 || !hooks_.addProxy) return;
    const std::string& address = call.arguments[0];
    const std::string& name = call.arguments[1];
    const auto speed = parseInteger(call.arguments[2]);
    const auto list = parseInteger(call.arguments[3]);
    // list must be positive; speed may be any int, zero and negative included.
    if (!speed || !list || *list <= 0) return;
    // A page of the web names a peer the user never chose: the user decides.
    const std::string shownPeer = name.empty() ? cutDialogText(address, kDialogPartBytes)
                                               : cutDialogText(name, kDialogPartBytes) + " (" +
                                                     cutDialogText(address, kDialogPartBytes) + ")";
    // Pages inside the program folder add without asking; any other page needs the user's yes,
    // which refusal by the budget turns into a no.
    if (!fromProgramFolder(call) &&
        !askYesNo(fillIn(str(ids::AskAddProxyFromPage),
                         cutDialogText(call.frameAddress, kDialogPartBytes), shownPeer)))
        return;
    // When the hook reports nothing was added, neither the change notice nor the confirmation is
    // shown.
    if (!hooks_.addProxy(address, name, *speed, *list)) return;
    if (hooks_.proxiesChanged) hooks_.proxiesChanged();
    dialogs_.messageBox(str(ids::ProxyAdded), str(ids::AppTitle),
                        MessageBox::Ok | MessageBox::IconInformation);
}

void CExternalObject::vbExec(const ExternalCall& call) {
    if (call.arguments.empty() || !hooks_.runCommand) return;
    const auto id = parseInteger(call.arguments[0]);
    if (!id || !fromProgramFolder(call)) return;
    if (isCleaningCommand(*id)) {
        std::string text = hooks_.menuText ? hooks_.menuText(*id) : std::string();
        // Cuts the menu text before its first '(', so "Clean Cookies(K)" gives "Clean Cookies";
        // with no '(', find gives npos and the whole text stays.
        text = text.substr(0, text.find('('));
        if (!askYesNo(str(ids::AskDoYouWantTo) + text + " ?")) return;
    }
    hooks_.runCommand(*id);
}

}  // namespace velvane
