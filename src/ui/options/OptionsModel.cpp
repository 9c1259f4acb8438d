/*
 * Runs the dialog's OK over the pages in the order they were added: validate stops at the first
 * page with a message, while store and boundSettings visit every page.
 */
#include "ui/options/OptionsModel.h"

namespace velvane {

void OptionsModel::setCurrentPage(int index) {
    // An index outside the pages is ignored, so the current page stays a valid one.
    if (index >= 0 && index < size()) current_ = index;
}

std::optional<OptionsModel::Problem> OptionsModel::validate() const {
    for (int i = 0; i < size(); ++i)
        if (auto message = page(i).validate()) return Problem{i, std::move(*message)};
    return std::nullopt;
}

void OptionsModel::store(AppSettings& edited) const {
    for (const auto& page : pages_) page->store(edited);
}

std::vector<SettingKey> OptionsModel::boundSettings() const {
    std::vector<SettingKey> keys;
    for (const auto& page : pages_) {
        const auto bound = page->boundSettings();
        keys.insert(keys.end(), bound.begin(), bound.end());
    }
    return keys;
}

}  // namespace velvane
