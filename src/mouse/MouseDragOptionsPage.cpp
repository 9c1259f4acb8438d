/*
 * Builds the field list of the mouse-drag page and hands it, with the page's section and title, to
 * the FieldOptionsPage base. There are three groups, for image, text and link drags. Each group is
 * a heading followed by four direction choices that share one list of action captions, and the
 * list ends with a single check box.
 */
#include "mouse/MouseDragOptionsPage.h"

#include "mouse/DragRules.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = MouseDragOptionsPage;

// A choice's value is its caption's index, so the stored setting is the position of the action in
// drag_rules::actionCaptions for that kind of drag.
std::vector<OptionChoice> choicesOf(DragKind kind) {
    std::vector<OptionChoice> choices;
    const std::vector<std::string> captions = drag_rules::actionCaptions(kind);
    for (std::size_t i = 0; i < captions.size(); ++i)
        choices.push_back({static_cast<int>(i), captions[i]});
    return choices;
}

std::vector<OptionField> dragFields() {
    std::vector<OptionField> fields;
    struct Group {
        int heading;
        const char* caption;
        const char* prefix;
        DragKind kind;
    };
    for (const Group& group :
         {Group{P::kImageHeading, "Mouse Drag Image Direction", "Img", DragKind::Image},
          Group{P::kTextHeading, "Mouse Drag Text Direction", "Text", DragKind::Text},
          Group{P::kLinkHeading, "Mouse Drag Link Direction", "Link", DragKind::Link}}) {
        fields.push_back({group.heading, Kind::Heading, "", "", group.caption});
        const std::vector<OptionChoice> choices = choicesOf(group.kind);
        // Field ids count up from the heading id in the order Up, Left, Down, Right. This matches
        // the Control enum, where kImageHeading + 1 is kImgUp, so reordering the pairs would bind
        // ids to the wrong directions. Each key joins the group prefix and the direction, such as
        // "ImgUp" in section "Mouse".
        int id = group.heading;
        for (const auto& [key, label] : {std::pair{"Up", "Up:"}, std::pair{"Left", "Left:"},
                                         std::pair{"Down", "Down:"}, std::pair{"Right", "Right:"}})
            fields.push_back(
                {++id, Kind::Choice, "Mouse", std::string(group.prefix) + key, label, choices});
    }
    // The check box takes its own enum id, which follows kLinkRight.
    fields.push_back({P::kSimuDragLink, Kind::Check, "Mouse", "SimuDragLink",
                      "Simulate Drag Link as Shift+Click"});
    return fields;
}

}  // namespace

MouseDragOptionsPage::MouseDragOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Mouse Drag", dragFields(), settings) {}

}  // namespace velvane
