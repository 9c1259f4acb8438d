#pragma once
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"

namespace velvane {

class TypedEntriesPage;
class TypedEntryList;

// The option page of typed addresses and keywords: two lists, each with its delete buttons and
// in-place editing.
class TypedEntriesPageView : public Gtk::Box {
  public:
    explicit TypedEntriesPageView(TypedEntriesPage& model);
    ~TypedEntriesPageView() override;

    const TranslatableDialog& texts() const { return texts_; }

  private:
    struct Group;
    void addGroup(TypedEntryList& list, int captionId, const std::string& fallback,
                  const std::string& name);

    TranslatableDialog texts_;
    std::vector<std::unique_ptr<Group>> groups_;
};

}  // namespace velvane
