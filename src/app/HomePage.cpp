/*
 * Builds the local home page from a template, the current language's strings and a search form
 * taken from the user's search engine file. formFromSearchEngines picks one engine. formFor splits
 * that engine's address template into a GET action, fixed hidden fields and the one field that
 * gets the keyword. fill substitutes the placeholders. write stores the page only when it differs
 * from the file already there. address turns the output path into a percent-encoded file: URL.
 */
#include "app/HomePage.h"

#include <fstream>
#include <sstream>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AtomicFile.h"
#include "search/SearchEngineList.h"
#include "text/HtmlText.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// A template over 1 MiB reads as empty, which write treats as no template.
constexpr std::size_t kMaxTemplateBytes = 1 << 20;
constexpr const char* kFileName = "Home.htm";

// Returns empty both for a missing file and for one over the limit.
std::string readFile(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    return text.size() <= limit ? text : std::string();
}

// Every text from the engine or the language goes through htmlEscaped, so a quote in a value
// cannot end an attribute. The engine name replaces "%1" in the hint.
std::string searchBlock(const HomePage::SearchForm& form) {
    const std::string hint = replaceAll(str(ids::HomeSearchHint), "%1", form.engineName);
    std::string html = "<form class=\"search\" method=\"get\" accept-charset=\"utf-8\" action=\"" +
                       htmlEscaped(form.action) + "\">\n<label for=\"q\">" + htmlEscaped(hint) +
                       "</label>\n<div class=\"row\">";
    for (const auto& [name, value] : form.hidden)
        html += "<input type=\"hidden\" name=\"" + htmlEscaped(name) + "\" value=\"" +
                htmlEscaped(value) + "\">";
    html += "<input id=\"q\" type=\"search\" name=\"" + htmlEscaped(form.field) + "\" autofocus>" +
            "<button type=\"submit\">" + htmlEscaped(str(ids::HomeSearchButton)) +
            "</button></div>\n</form>";
    return html;
}

// Bytes outside this set are percent-encoded by address; '/' stays so the path keeps its
// separators.
bool isUnreservedPathByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<HomePage::SearchForm> HomePage::formFor(const std::string& engineName,
                                                      const std::string& urlTemplate) {
    std::string address = urlTemplate.substr(0, urlTemplate.find('|'));
    address.erase(0, address.find_first_not_of(" \t"));
    // On an all-blank address both erases leave an empty string (npos + 1 wraps to 0). That string
    // has no '?', so it yields no form.
    address.erase(address.find_last_not_of(" \t") + 1);
    address = address.substr(0, address.find('#'));
    const std::size_t question = address.find('?');
    if (question == std::string::npos) return std::nullopt;
    const std::string action = address.substr(0, question);
    if (action.rfind("http://", 0) != 0 && action.rfind("https://", 0) != 0) return std::nullopt;
    SearchForm form;
    form.engineName = engineName;
    form.action = action;
    const std::string query = address.substr(question + 1);
    std::size_t start = 0;
    // end is clamped to the query's size, so the last pair ends there and start then passes the
    // size, which ends the loop. Empty pairs from "&&" or a trailing '&' are skipped.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        const std::string name = percentDecoded(pair.substr(0, equals), PlusSign::AsSpace);
        const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
        // Values are compared before decoding, so "%25u" counts as fixed text and becomes the
        // hidden value "%u".
        if (value == "%u" || value == "%s") {
            if (!form.field.empty()) return std::nullopt;  // the keyword twice: not a plain form
            form.field = name;
        } else if (value.find("%u") != std::string::npos || value.find("%s") != std::string::npos) {
            return std::nullopt;  // the keyword inside other text
        } else {
            form.hidden.emplace_back(name, percentDecoded(value, PlusSign::AsSpace));
        }
    }
    if (form.field.empty()) return std::nullopt;
    return form;
}

// Engines without a template are passed over. The first checked engine wins at once; otherwise the
// first usable one is kept. If its template gives no form, no other engine is tried.
std::optional<HomePage::SearchForm> HomePage::formFromSearchEngines(
    const std::string& searchEngineFile) {
    const SearchEngineList list = SearchEngineList::read(searchEngineFile);
    const SearchEngine* chosen = nullptr;
    for (const SearchEngine& engine : list.engines()) {
        if (engine.urlTemplate.empty()) continue;
        if (engine.checked) {
            chosen = &engine;
            break;
        }
        if (!chosen) chosen = &engine;
    }
    if (!chosen) return std::nullopt;
    return formFor(chosen->name, chosen->urlTemplate);
}

std::string HomePage::fill(std::string_view pageTemplate, const std::optional<SearchForm>& form) {
    std::string page(pageTemplate);
    // The search block goes in last, so texts of the other placeholders are never expanded.
    page = replaceAll(page, "{{lang}}", htmlEscaped(str(ids::HomeLanguageCode)));
    page = replaceAll(page, "{{title}}", htmlEscaped(str(ids::HomeTitle)));
    // With no form, {{search}} becomes empty and the page has no search box.
    page = replaceAll(page, "{{search}}", form ? searchBlock(*form) : std::string());
    return page;
}

std::string HomePage::file(const AppPaths& paths) {
    // The name is appended without a separator, so userFolder must end with one.
    return paths.userFolder + kFileName;
}

std::string HomePage::address(const AppPaths& paths) {
    std::string url = "file://";
    static const char* const hex = "0123456789ABCDEF";
    for (unsigned char c : file(paths)) {
        if (isUnreservedPathByte(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// The existing page is read with twice the template limit, leaving room for the filled
// placeholders. An unchanged page returns true without writing; a changed one is replaced through
// AtomicFile.
bool HomePage::write(const AppPaths& paths) {
    const std::string pageTemplate = readFile(paths.resourceFolder + "home.htm", kMaxTemplateBytes);
    if (pageTemplate.empty()) return false;
    const std::string page =
        fill(pageTemplate, formFromSearchEngines(paths.userFolder + "SearchEngine.ini"));
    if (readFile(file(paths), kMaxTemplateBytes * 2) == page) return true;
    return AtomicFile::write(file(paths), page);
}

}  // namespace velvane
