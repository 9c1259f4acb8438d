#pragma once
#include <gtkmm.h>

#include "app/language/DialogTranslator.h"

namespace velvane {

class SubscriptionsPageModel;

// The option page of filter subscriptions: the list with its counts, the buttons beside it,
// the suggestions, the update interval and the skipped rules of the selected list.
class SubscriptionsPageView : public Gtk::Box {
  public:
    explicit SubscriptionsPageView(SubscriptionsPageModel& model);
    ~SubscriptionsPageView() override;

    const TranslatableDialog& texts() const { return texts_; }

  private:
    class Columns : public Gtk::TreeModelColumnRecord {
      public:
        Columns();
        Gtk::TreeModelColumn<bool> enabled;
        Gtk::TreeModelColumn<Glib::ustring> title, source, updated, network, hiding, skipped, error;
    };

    Glib::ustring text(int id, const char* fallback) const;
    Glib::ustring mnemonic(int id, const char* fallback) const;
    Gtk::Button* button(Gtk::Box& box, int id, const char* fallback, const char* name);
    void showRows();
    void showSamples();
    int selectedRow();

    SubscriptionsPageModel& model_;
    TranslatableDialog texts_;
    Columns columns_;
    Glib::RefPtr<Gtk::ListStore> store_ = Gtk::ListStore::create(columns_);
    Gtk::TreeView list_;
    Gtk::ComboBoxText suggestions_;
    Gtk::Entry days_;
    Gtk::TextView samples_;
};

}  // namespace velvane
