#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/options/OptionsPage.h"

namespace velvane {

// The options dialog without a toolkit: its pages in the order of the page list, the page on
// show, and the checks and storing of OK over all pages.
class OptionsModel {
  public:
    struct Problem {
        int page = 0;
        std::string message;
    };

    template <typename Page>
    Page& add(std::unique_ptr<Page> page) {
        Page& added = *page;
        pages_.push_back(std::move(page));
        return added;
    }

    int size() const { return static_cast<int>(pages_.size()); }
    OptionsPage& page(int index) { return *pages_.at(static_cast<std::size_t>(index)); }
    const OptionsPage& page(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
    // The first page of that type, or nullptr.
    template <typename Page>
    Page* find() const {
        for (const auto& page : pages_)
            if (auto* found = dynamic_cast<Page*>(page.get())) return found;
        return nullptr;
    }

    int currentPage() const { return current_; }
    void setCurrentPage(int index);

    // The first page whose values cannot be stored, with its message.
    std::optional<Problem> validate() const;
    // Every page's values into the settings being edited.
    void store(AppSettings& edited) const;
    // Every setting some page's control edits.
    std::vector<SettingKey> boundSettings() const;

  private:
    std::vector<std::unique_ptr<OptionsPage>> pages_;
    int current_ = 0;
};

// The options dialog of a toolkit: modal over the model, the view changes the model as the user
// works and returns true on OK. Tests answer from a script.
class IOptionsDialog {
  public:
    virtual ~IOptionsDialog() = default;
    virtual bool run(OptionsModel& model) = 0;
};

// Used until a toolkit hands its dialog over: cancelled unseen.
class NoOptionsDialog : public IOptionsDialog {
  public:
    bool run(OptionsModel&) override { return false; }
};

}  // namespace velvane
