/*
 * Connects the link list window to the active page and to the settings. collect runs
 * kCollectScript on the page. showLinks turns the flat title and address answer into LinkRecords
 * for LinkListModel, creates the view through the factory on first use, and refills and shows it.
 * Toolbar commands change the model, then redraw the view and caption. destroyWindow saves the
 * window's place into AppSettings and the settings file.
 */
#include "pagedata/LinkList.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "app/settings/IniDocument.h"
#include "app/settings/IniFile.h"
#include "pagedata/JsonStrings.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

// Section of the settings file that holds the window's place.
constexpr const char* kSection = "LinkList";

}  // namespace

// Anchors only (the links collection also holds image-map areas), in document order, then the
// frames' documents that the script may read.
const char* const LinkList::kCollectScript = R"JS((function () {
  var out = [];
  function walk(doc) {
    try {
      var links = doc.links;
      for (var i = 0; i < links.length; i++) {
        var a = links[i];
        if (a.localName !== 'a') continue;
        out.push(a.innerText || a.textContent || '');
        out.push(a.href || '');
      }
      var frames = doc.querySelectorAll('iframe, frame');
      for (var j = 0; j < frames.length; j++) {
        try { if (frames[j].contentDocument) walk(frames[j].contentDocument); } catch (e) {}
      }
    } catch (e) {}
  }
  walk(document);
  return out;
})())JS";

LinkList::LinkList(PlatformServices& platform, AppSettings& settings, std::string settingsFile,
                   Hooks hooks)
    : platform_(platform),
      settings_(settings),
      settingsFile_(std::move(settingsFile)),
      hooks_(std::move(hooks)) {
    registerToolbar();
}

LinkList::~LinkList() = default;

void LinkList::registerCommands(CommandTable& frameCommands) {
    // The command is enabled only while the activePage hook is set and answers a page.
    frameCommands.registerCommand(
        cmd::LinkList, [this] { collect(); },
        [this] { return hooks_.activePage && hooks_.activePage() != nullptr; });
}

void LinkList::registerToolbar() {
    // Wraps a tick method of the model in a command that applies it and then repaints only the
    // ticks, since the rows stay the same.
    auto ticks = [this](void (LinkListModel::*tick)()) {
        return [this, tick] {
            (model_.*tick)();
            if (view_) view_->showTicks(model_);
        };
    };
    toolbar_.registerCommand(cmd::LinkListAll, ticks(&LinkListModel::tickAll));
    toolbar_.registerCommand(cmd::LinkListNone, ticks(&LinkListModel::tickNone));
    toolbar_.registerCommand(cmd::LinkListPrevious, ticks(&LinkListModel::tickPrevious));
    toolbar_.registerCommand(cmd::LinkListNext, ticks(&LinkListModel::tickNext));
    toolbar_.registerCommand(cmd::LinkListOdd, ticks(&LinkListModel::tickOdd));
    toolbar_.registerCommand(cmd::LinkListEven, ticks(&LinkListModel::tickEven));
    toolbar_.registerCommand(cmd::LinkListOpen, [this] { open(); });
    toolbar_.registerCommand(cmd::LinkListCut, [this] {
        // Cut removes rows, so the view is refilled and the caption's shown count changes.
        model_.cut();
        if (view_) view_->refill(model_);
        updateCaption();
    });
    toolbar_.registerCommand(cmd::LinkListCopyUrl, [this] { copyUrls(); });
    toolbar_.registerCommand(cmd::LinkListEdit, [this] { edit(); });
    toolbar_.registerCommand(cmd::LinkListRefresh, [this] { collect(); });
}

void LinkList::collect() {
    IPageEngine* page = hooks_.activePage ? hooks_.activePage() : nullptr;
    if (!page) return;
    // Each call numbers its request. An answer that is not from the latest request, or that
    // arrives after this object is gone (life expired), is dropped.
    const unsigned collection = ++collection_;
    std::weak_ptr<int> life = life_;
    page->runScript(kCollectScript, [this, life, collection](bool ok, const std::string& json) {
        guard("LinkList::collect", [&] {
            if (life.expired() || collection != collection_) return;
            if (!ok || !showLinks(json))
                Log::warning("LinkList::collect", "the page's links were not readable");
        });
    });
}

bool LinkList::showLinks(const std::string& json) {
    auto items = json_strings::parseArray(json);
    if (!items) return false;
    std::vector<LinkRecord> links;
    links.reserve(items->size() / 2);
    // Items come in title and address pairs, and a trailing unpaired item is ignored; titles pass
    // through listTitle, while addresses are kept as given.
    for (std::size_t i = 0; i + 1 < items->size(); i += 2)
        links.push_back({LinkListModel::listTitle((*items)[i]), std::move((*items)[i + 1])});
    model_.setLinks(std::move(links));
    const bool created = !view_;
    if (created) {
        // Without a view factory the model is still updated and the answer counts as read.
        if (!factory_) return true;
        view_ = factory_(*this);
    }
    view_->refill(model_);
    updateCaption();
    const Rect place{settings_.linkListLeft, settings_.linkListTop, settings_.linkListWidth,
                     settings_.linkListHeight};
    // The second argument is true only for a newly created window whose saved width is -1, the
    // value destroyWindow writes for a maximised window.
    view_->show(place, created && settings_.linkListWidth == -1);
    return true;
}

void LinkList::updateCaption() {
    if (view_) view_->setCaption(model_.caption(str(ids::LinkListCaption)));
}

void LinkList::onFilter(LinkListModel::FilterField field, const std::string& text) {
    model_.filter(field, text);
    if (view_) view_->refill(model_);
    updateCaption();
}

void LinkList::onRowActivated(std::size_t row) {
    // Rows outside the filtered range are ignored; a valid row opens its single address.
    if (row >= model_.rowCount() || !hooks_.openAll) return;
    hooks_.openAll({model_.row(row).url});
}

void LinkList::onRowContext(std::size_t row, bool onAddress) {
    if (row >= model_.rowCount()) return;
    const LinkRecord& link = model_.row(row);
    platform_.dialogs.input(str(ids::AppTitle),
                            str(onAddress ? ids::InputUrlPrompt : ids::InputTitlePrompt),
                            onAddress ? link.url : link.title);
}

void LinkList::open() {
    auto addresses = model_.addressesToOpen();
    if (!addresses.empty() && hooks_.openAll) hooks_.openAll(std::move(addresses));
}

void LinkList::copyUrls() {
    // Holding Control while copying puts each title in front of its address.
    if (auto text = model_.copyText(platform_.keys.control())) platform_.clipboard.setText(*text);
}

void LinkList::edit() {
    if (const auto selected = model_.selected()) onRowContext(*selected, true);
}

void LinkList::destroyWindow() {
    if (!view_) return;
    // The window's state and rect are read before the view is destroyed.
    const bool maximized = view_->maximized();
    const Rect place = view_->rect();
    view_.reset();
    // A maximised window changes only the width, to -1, leaving the last normal position and size
    // in the settings and the file.
    if (maximized) {
        settings_.linkListWidth = -1;
    } else {
        settings_.linkListLeft = place.left;
        settings_.linkListTop = place.top;
        settings_.linkListWidth = place.width;
        settings_.linkListHeight = place.height;
    }
    // With no settings file the place is kept only in AppSettings.
    if (settingsFile_.empty()) return;
    IniFile(settingsFile_).edit([&](IniDocument& document) {
        document.set(kSection, "width", std::to_string(settings_.linkListWidth));
        if (maximized) return;
        document.set(kSection, "top", std::to_string(place.top));
        document.set(kSection, "left", std::to_string(place.left));
        document.set(kSection, "height", std::to_string(place.height));
    });
}

TranslatableDialog LinkList::texts(const Language& language) {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{"DialogLinkList",
                              "Link List",
                              {{kNameLabelId, Kind::Static, "Name:", {}, -1},
                               {kUrlLabelId, Kind::Static, "URL:", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
