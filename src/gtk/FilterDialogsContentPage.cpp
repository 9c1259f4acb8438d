#include "gtk/FilterDialogsContentPage.h"

#include "app/Language.h"
#include "filters/ContentFilterPageModel.h"
#include "gtk/AddressDialogText.h"

namespace velvane {

using Text = AddressDialogText;
using Model = ContentFilterPageModel;

FilterDialogsContentPage::FilterDialogsContentPage(ContentFilterPageModel& model)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6),
      model_(model),
      texts_(model.dialog(currentLanguage())),
      useUrlFilter_(Text::mnemonic(Text::of(texts_, Model::kUseUrlFilterId, "")), true),
      killBlank_(Text::mnemonic(Text::of(texts_, Model::kKillBlankId, "")), true) {
    set_border_width(10);
    useUrlFilter_.set_name("use-url-filter");
    useUrlFilter_.set_active(model_.useUrlFilter);
    useUrlFilter_.signal_toggled().connect([this] {
        model_.useUrlFilter = useUrlFilter_.get_active();
        updateEnabled();
    });
    pack_start(useUrlFilter_, Gtk::PACK_SHRINK);

    auto texts = [this](int label, const char* fallback, int insert, int edit, int remove) {
        return FilterDialogsListEditor::Texts{
            Text::of(texts_, label, fallback), Text::of(texts_, insert, "&Insert"),
            Text::of(texts_, edit, "&Edit"), Text::of(texts_, remove, "&Delete")};
    };
    filterList_ = std::make_unique<FilterDialogsListEditor>(
        model_.filterList,
        texts(Model::kFilterListLabelId, "Content Filter List:", Model::kFilterInsertId,
              Model::kFilterEditId, Model::kFilterDeleteId),
        "content-filter-list");
    unfilterList_ = std::make_unique<FilterDialogsListEditor>(
        model_.unfilterList,
        texts(Model::kUnfilterListLabelId, "Content UnFilter List:", Model::kUnfilterInsertId,
              Model::kUnfilterEditId, Model::kUnfilterDeleteId),
        "content-unfilter-list");
    pack_start(*filterList_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*unfilterList_, Gtk::PACK_EXPAND_WIDGET);

    killBlank_.set_name("kill-blank");
    killBlank_.set_active(model_.killBlank);
    killBlank_.signal_toggled().connect([this] {
        model_.killBlank = killBlank_.get_active();
        updateEnabled();
    });
    blankContent_.set_name("blank-content");
    blankContent_.set_text(Text::valid(model_.blankContent));
    blankContent_.set_hexpand(true);
    blankContent_.signal_changed().connect(
        [this] { model_.blankContent = blankContent_.get_text(); });
    auto* blankRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    blankRow->pack_start(killBlank_, Gtk::PACK_SHRINK);
    blankRow->pack_start(blankContent_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*blankRow, Gtk::PACK_SHRINK);
    updateEnabled();
}

void FilterDialogsContentPage::updateEnabled() {
    filterList_->set_sensitive(model_.listsEnabled());
    unfilterList_->set_sensitive(model_.listsEnabled());
    blankContent_.set_sensitive(model_.blankContentEnabled());
}

}  // namespace velvane
