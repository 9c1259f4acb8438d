#pragma once
#include <gtkmm.h>

#include <memory>

#include "app/language/DialogTranslator.h"
#include "gtk/FilterDialogsListEditor.h"

namespace velvane {

class ContentFilterPageModel;

// The content filter option page: a view over its model that changes it as the user works.
class FilterDialogsContentPage : public Gtk::Box {
  public:
    explicit FilterDialogsContentPage(ContentFilterPageModel& model);

    const TranslatableDialog& texts() const { return texts_; }

  private:
    void updateEnabled();

    ContentFilterPageModel& model_;
    TranslatableDialog texts_;
    Gtk::CheckButton useUrlFilter_;
    Gtk::CheckButton killBlank_;
    Gtk::Entry blankContent_;
    std::unique_ptr<FilterDialogsListEditor> filterList_;
    std::unique_ptr<FilterDialogsListEditor> unfilterList_;
};

}  // namespace velvane
