#pragma once
#include <gtkmm.h>

#include <memory>
#include <string>
#include <utility>

#include "app/language/DialogTranslator.h"

namespace velvane {

class FilterListEditor;

// One list of a filter option page: the entries in a one-column list that is edited in place,
// with Insert, Edit and Delete beside it. A view over its FilterListEditor.
class FilterDialogsListEditor : public Gtk::Box {
  public:
    struct Texts {
        std::string label;
        std::string insert;
        std::string edit;
        std::string remove;
    };

    // name: the widget name of the list (the buttons get name + "-insert" and the like).
    FilterDialogsListEditor(FilterListEditor& model, const Texts& texts, const std::string& name);

    using Pair = std::pair<std::unique_ptr<FilterDialogsListEditor>,
                           std::unique_ptr<FilterDialogsListEditor>>;
    // An option page's filter and unfilter lists with their labels and buttons from the page's
    // texts; the lists are named kind + "-filter-list" and kind + "-unfilter-list".
    static Pair makePair(FilterListEditor& filter, FilterListEditor& unfilter,
                         const TranslatableDialog& texts, const char* filterLabel,
                         const char* unfilterLabel, const std::string& kind);

  private:
    class Columns : public Gtk::TreeModelColumnRecord {
      public:
        Columns() { add(entry); }
        Gtk::TreeModelColumn<Glib::ustring> entry;
    };

    void refill();
    void startEditing(int row);
    int selectedRow();

    FilterListEditor& model_;
    Columns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::Label label_;
    Gtk::ScrolledWindow scroller_;
    Gtk::TreeView list_;
    Gtk::CellRendererText cell_;
    Gtk::Box buttons_{Gtk::ORIENTATION_VERTICAL, 4};
    Gtk::Button insert_;
    Gtk::Button edit_;
    Gtk::Button remove_;
};

}  // namespace velvane
