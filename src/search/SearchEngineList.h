#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velvane {

struct SearchEngine {
    bool checked = false;
    std::string name;
    std::string urlTemplate;  // "%s" or "%u" stands for the keyword; pieces separated by "|"
    std::string icon;
};

// The search engines of "SearchEngine.ini", in list order.
class SearchEngineList {
  public:
    static constexpr const char* kSection = "SearchEngine";
    static constexpr std::size_t kMaxValueLength = 1023;

    // Reads N0, S0, C0, I0, N1, ... until a name is missing or empty. A missing file gives an
    // empty list.
    static SearchEngineList read(const std::string& file);

    // Writes the section anew: N, S, C (when checked) and I (when given) per engine, from 0.
    bool write(const std::string& file) const;
    // Writes a copy of the list on a thread of its own; the caller goes on at once.
    void writeInBackground(const std::string& file) const;

    const std::vector<SearchEngine>& engines() const { return engines_; }
    std::vector<SearchEngine>& engines() { return engines_; }
    void add(SearchEngine engine) { engines_.push_back(std::move(engine)); }
    bool empty() const { return engines_.empty(); }
    // The engines with an icon path.
    int iconCount() const;

    // The first engine whose name equals name exactly.
    const SearchEngine* findByName(const std::string& name) const;

    // One template with the keyword put in: with "%u" every "%u" takes the keyword's UTF-8
    // encoding, otherwise every "%s" takes its system-code-page encoding.
    static std::string fillTemplate(const std::string& urlTemplate, const std::string& keyword,
                                    const std::string& codePage);
    // The result pages of one engine: the template trimmed; a template of several pieces
    // separated by "|" gives one address per piece longer than 2 characters.
    static std::vector<std::string> resultAddresses(const std::string& urlTemplate,
                                                    const std::string& keyword,
                                                    const std::string& codePage);

  private:
    std::vector<SearchEngine> engines_;
};

}  // namespace velvane
