#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings/AppPaths.h"

namespace velvane {

// Our own home page: the template "Resource/home.htm" filled with the program's language and a
// search box for the search engine a plain search uses, written to the User folder. It needs no
// network until the user searches.
class HomePage {
  public:
    // A plain GET form that asks an engine as its address template would.
    struct SearchForm {
        std::string engineName;
        std::string action;                                       // address without the query
        std::vector<std::pair<std::string, std::string>> hidden;  // the template's fixed fields
        std::string field;  // the query field that holds the keyword
    };
    // The form for a template whose "%u" (or "%s") is the whole value of one query field, as in
    // "https://example.org/search?q=%u&ia=web"; nothing for other templates.
    static std::optional<SearchForm> formFor(const std::string& engineName,
                                             const std::string& urlTemplate);
    // The form of the engine a plain search uses (the first checked one, else the first one)
    // from the user's search engine file.
    static std::optional<SearchForm> formFromSearchEngines(const std::string& searchEngineFile);

    // Fills the template's placeholders ({{lang}}, {{title}}, {{search}}) with the current
    // language's texts and the search form; text is escaped for HTML.
    static std::string fill(std::string_view pageTemplate, const std::optional<SearchForm>& form);

    static std::string file(const AppPaths& paths);
    // The page's file: address, as the engine is asked to load it.
    static std::string address(const AppPaths& paths);
    // Writes the page for the current language and search engines when it changed. False when
    // there is no template or the page could not be written.
    static bool write(const AppPaths& paths);
};

}  // namespace velvane
