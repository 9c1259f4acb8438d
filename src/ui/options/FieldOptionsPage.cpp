/*
 * Backs an options page whose fields are bound to settings by section and key. The constructor
 * loads each bound field's stored value into values_, kept by position beside fields_. The dialog
 * reads and changes those values through id-based accessors, validate checks the edited texts, and
 * store writes bound fields back into an AppSettings. Number and colour fields keep the loaded
 * text beside the edited one, so an unchanged text is neither checked nor written. Fields without
 * a key, or whose key finds no setting, are shown but never loaded or stored.
 */
#include "ui/options/FieldOptionsPage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <utility>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingDescriptor.h"
#include "ui/MenuItem.h"
#include "ui/MenuTranslator.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;

// An empty key means the field is unbound, and the lookup is skipped.
const SettingDescriptor* descriptorOf(const OptionField& field) {
    return field.key.empty() ? nullptr : findSetting(field.key, field.section);
}

// The member of settings (const or not) that holds the descriptor's value, if of that type.
template <typename Member, typename Settings>
auto memberOf(Settings& settings, const SettingDescriptor* descriptor)
    -> decltype(&(settings.*std::declval<Member>())) {
    // The result points into settings and is const when settings is. It is nullptr when there is
    // no descriptor or the member has the other type, which is how callers tell text settings from
    // integer ones.
    if (!descriptor) return nullptr;
    const auto* member = std::get_if<Member>(&descriptor->member);
    return member ? &(settings.*(*member)) : nullptr;
}

template <typename Settings>
auto intMember(Settings& settings, const SettingDescriptor* descriptor) {
    return memberOf<SettingDescriptor::IntMember>(settings, descriptor);
}

template <typename Settings>
auto textMember(Settings& settings, const SettingDescriptor* descriptor) {
    return memberOf<SettingDescriptor::TextMember>(settings, descriptor);
}

// Replaces the first %1 with values[0], %2 with values[1] and so on. Example: "%1 must be %2 to
// %3" with {"Width", "1", "9"} gives "Width must be 1 to 9". Markers without a value stay as they
// are.
std::string filledIn(std::string pattern, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string marker = "%" + std::to_string(i + 1);
        if (const std::size_t at = pattern.find(marker); at != std::string::npos)
            pattern.replace(at, marker.size(), values[i]);
    }
    return pattern;
}

DialogControl::Kind controlKind(Kind kind) {
    switch (kind) {
        case Kind::Check:
            return DialogControl::Kind::Check;
        case Kind::Choice:
            return DialogControl::Kind::Combo;
        case Kind::Button:
            return DialogControl::Kind::Button;
        case Kind::Heading:
            return DialogControl::Kind::Group;
        default:
            // Every other field kind, number, colour and text among them, becomes a static
            // control.
            return DialogControl::Kind::Static;
    }
}

void collectCommands(const std::vector<MenuItem>& items, const std::vector<MenuItem>& mainMenu,
                     std::set<int>& seen, std::vector<OptionChoice>& choices) {
    for (const MenuItem& item : items) {
        // Submenus are walked in place, so commands come out in menu order; other item kinds add
        // nothing. Since seen is filled before the caption is checked, a command with an empty
        // caption is still tried only once.
        if (item.kind == MenuItem::Kind::Submenu) {
            collectCommands(item.children, mainMenu, seen, choices);
        } else if (item.kind == MenuItem::Kind::Command && item.id > 0 &&
                   seen.insert(item.id).second) {
            const std::string caption = commandText(mainMenu, item.id);
            if (!caption.empty()) choices.push_back({item.id, caption});
        }
    }
}

}  // namespace

FieldOptionsPage::FieldOptionsPage(std::string section, std::string caption,
                                   std::vector<OptionField> fields, const AppSettings& settings)
    : section_(std::move(section)),
      caption_(std::move(caption)),
      fields_(std::move(fields)),
      values_(fields_.size()) {
    // Fills values_ by position, one Value per field.
    load(settings);
}

void FieldOptionsPage::load(const AppSettings& settings) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        OptionField& field = fields_[i];
        Value& shown = values_[i];
        const SettingDescriptor* descriptor = descriptorOf(field);
        // Unbound fields keep their default Value.
        if (!descriptor) continue;
        // A text setting fills the text of any field kind and skips the switch below.
        if (const std::string* text = textMember(settings, descriptor)) {
            shown.text = shown.initialText = *text;
            continue;
        }
        // Past the text check, the setting must be an integer one.
        const int stored = *intMember(settings, descriptor);
        switch (field.kind) {
            case Kind::Check:
                if (field.bit != 0) {
                    // A bit field checks one flag of the stored number, and a negative stored
                    // value counts as no flags. Example: stored 5 with bit 4 is set, so checked,
                    // unless checkedWhenClear inverts it.
                    const bool set = stored >= 0 && (stored & field.bit) != 0;
                    shown.checked = field.checkedWhenClear ? !set : set;
                } else {
                    shown.checked = stored != 0;
                }
                break;
            case Kind::Choice: {
                auto found =
                    std::find_if(field.choices.begin(), field.choices.end(),
                                 [stored](const OptionChoice& c) { return c.value == stored; });
                // A value the list does not offer (a hand-edited file) is kept as it is.
                if (found == field.choices.end())
                    found =
                        field.choices.insert(field.choices.end(), {stored, std::to_string(stored)});
                // Points at the found or added entry. Example: a stored 7 with choices 0..2 adds a
                // fourth choice captioned "7" at index 3, so store writes 7 back.
                shown.choice = static_cast<int>(found - field.choices.begin());
                break;
            }
            case Kind::Number:
                // initialText is what validate and store compare against to see whether the text
                // was edited.
                shown.text = shown.initialText = std::to_string(stored);
                break;
            case Kind::Colour:
                shown.text = shown.initialText = colourText(stored);
                break;
            default:
                break;
        }
    }
}

const OptionField* FieldOptionsPage::field(int id) const {
    // Linear search by id; the first field with that id wins.
    for (const OptionField& candidate : fields_)
        if (candidate.id == id) return &candidate;
    return nullptr;
}

FieldOptionsPage::Value* FieldOptionsPage::value(int id) {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].id == id) return &values_[i];
    return nullptr;
}

const FieldOptionsPage::Value* FieldOptionsPage::value(int id) const {
    // Shares the search with the non-const overload; nothing is changed through the pointer.
    return const_cast<FieldOptionsPage*>(this)->value(id);
}

bool FieldOptionsPage::checked(int id) const {
    const Value* shown = value(id);
    // Unknown ids read as unchecked, and the setters ignore them.
    return shown && shown->checked;
}

void FieldOptionsPage::setChecked(int id, bool on) {
    if (Value* shown = value(id)) shown->checked = on;
}

int FieldOptionsPage::choiceIndex(int id) const {
    const Value* shown = value(id);
    return shown ? shown->choice : -1;
}

void FieldOptionsPage::setChoiceIndex(int id, int index) {
    const OptionField* choiceField = field(id);
    Value* shown = value(id);
    // A negative index or one past the field's choices leaves the selection as it was.
    if (!choiceField || !shown || index < 0 ||
        index >= static_cast<int>(choiceField->choices.size()))
        return;
    shown->choice = index;
}

int FieldOptionsPage::choiceValue(int id) const {
    const OptionField* choiceField = field(id);
    const int index = choiceIndex(id);
    // 0 for an unknown id or an out-of-range index.
    if (!choiceField || index < 0 || index >= static_cast<int>(choiceField->choices.size()))
        return 0;
    return choiceField->choices[static_cast<std::size_t>(index)].value;
}

// Selects the first choice carrying that value; false when none does or the id is unknown.
bool FieldOptionsPage::setChoiceValue(int id, int wanted) {
    const OptionField* choiceField = field(id);
    if (!choiceField) return false;
    for (std::size_t i = 0; i < choiceField->choices.size(); ++i)
        if (choiceField->choices[i].value == wanted) {
            setChoiceIndex(id, static_cast<int>(i));
            return true;
        }
    return false;
}

const std::string& FieldOptionsPage::text(int id) const {
    // Unknown ids get a reference to one static empty string, so the result is always a valid
    // reference.
    static const std::string none;
    const Value* shown = value(id);
    return shown ? shown->text : none;
}

void FieldOptionsPage::setText(int id, std::string text) {
    if (Value* shown = value(id)) shown->text = std::move(text);
}

bool FieldOptionsPage::enabled(int id) const {
    const OptionField* control = field(id);
    if (!control || control->enabledBy == 0) return true;
    // Follows the chain of enabling fields: a field is enabled only when its enabler is checked
    // and itself enabled, so unchecking one box greys every field further down the chain. An
    // enabledBy naming no field counts as unchecked.
    return checked(control->enabledBy) && enabled(control->enabledBy);
}

bool FieldOptionsPage::press(int) {
    // Handles no buttons; false means the press was not used.
    return false;
}

TranslatableDialog FieldOptionsPage::dialog(const Language& language) const {
    TranslatableDialog dialog{section_, caption_, {}};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const OptionField& control = fields_[i];
        // selected stays -1 except for choice fields, which take their current choice index.
        DialogControl shown{control.id, controlKind(control.kind), control.caption, {}, -1};
        if (control.kind == Kind::Choice) {
            for (const OptionChoice& choice : control.choices)
                shown.items.push_back(choice.caption);
            shown.selected = values_[i].choice;
        }
        dialog.controls.push_back(std::move(shown));
    }
    // Captions and choice items are translated together once every control is added.
    DialogTranslator(language).translate(dialog);
    return dialog;
}

std::string FieldOptionsPage::plainCaption(int id) const {
    // Builds the whole translated dialog to get one caption. The last control with the id supplies
    // it, and an unknown id gives an empty string.
    const TranslatableDialog texts = dialog(currentLanguage());
    std::string caption;
    for (const DialogControl& control : texts.controls)
        if (control.id == id) caption = control.text;
    // Drops every '&' and then trailing colons and spaces, e.g. "&Width:" becomes "Width".
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
    return caption;
}

std::optional<std::string> FieldOptionsPage::validate() const {
    // Stops at the first field, in order, that fails and returns its message; nullopt when every
    // field passes.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const OptionField& control = fields_[i];
        const Value& shown = values_[i];
        switch (control.kind) {
            case Kind::Number: {
                // An unchanged text is accepted without parsing, even one that would not parse.
                if (shown.text == shown.initialText) break;
                const auto number = parseNumber(shown.text);
                // The range is inclusive: minimum and maximum themselves pass.
                if (!number || *number < control.minimum || *number > control.maximum)
                    return filledIn(str(ids::OptionNotANumber),
                                    {plainCaption(control.id), std::to_string(control.minimum),
                                     std::to_string(control.maximum)});
                break;
            }
            case Kind::Colour:
                // An emptied colour text passes, because parseColour reads it as no colour.
                if (shown.text != shown.initialText && !parseColour(shown.text))
                    return filledIn(str(ids::OptionNotAColour),
                                    {plainCaption(control.id), shown.text});
                break;
            case Kind::Text:
                // Length is counted in bytes.
                if (shown.text.size() > control.maxLength)
                    return filledIn(str(ids::OptionTextTooLong),
                                    {plainCaption(control.id), std::to_string(control.maxLength)});
                if (shown.text.find_first_of("\r\n") != std::string::npos)
                    return filledIn(str(ids::OptionTextOneLine), {plainCaption(control.id)});
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

void FieldOptionsPage::store(AppSettings& edited) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const OptionField& control = fields_[i];
        const Value& shown = values_[i];
        const SettingDescriptor* descriptor = descriptorOf(control);
        // A text setting is written only from a text field; other kinds bound to one leave it
        // alone.
        if (std::string* text = textMember(edited, descriptor)) {
            if (control.kind == Kind::Text) *text = shown.text;
            continue;
        }
        int* number = intMember(edited, descriptor);
        if (!number) continue;
        switch (control.kind) {
            case Kind::Check:
                if (control.bit != 0) {
                    const bool set = control.checkedWhenClear ? !shown.checked : shown.checked;
                    // Negative stored flags count as 0 before the bit changes, e.g. -1 with bit 4
                    // set becomes 4.
                    const int flags = std::max(*number, 0);
                    *number = set ? (flags | control.bit) : (flags & ~control.bit);
                } else {
                    *number = shown.checked ? 1 : 0;
                }
                break;
            case Kind::Choice:
                *number = choiceValue(control.id);
                break;
            case Kind::Number:
                // Written only when edited and parsable; otherwise the setting keeps its value.
                if (shown.text != shown.initialText)
                    if (const auto parsed = parseNumber(shown.text)) *number = *parsed;
                break;
            case Kind::Colour:
                // An emptied colour text stores -1.
                if (shown.text != shown.initialText)
                    if (const auto parsed = parseColour(shown.text)) *number = *parsed;
                break;
            default:
                break;
        }
    }
}

std::vector<SettingKey> FieldOptionsPage::boundSettings() const {
    std::vector<SettingKey> keys;
    // Only fields whose key finds a setting are listed, in field order.
    for (const OptionField& control : fields_)
        if (descriptorOf(control)) keys.push_back({control.section, control.key});
    return keys;
}

std::vector<OptionChoice> FieldOptionsPage::commandChoices(const std::vector<MenuItem>& mainMenu) {
    // The entry for id 0 comes first, with its caption from commandText; seeding seen with 0 keeps
    // id 0 out of the walk.
    std::vector<OptionChoice> choices{{0, commandText(mainMenu, 0)}};
    std::set<int> seen{0};
    collectCommands(mainMenu, mainMenu, seen, choices);
    return choices;
}

std::string FieldOptionsPage::colourText(int colour) {
    // A negative colour shows as an empty text.
    if (colour < 0) return {};
    static const char* const kHex = "0123456789ABCDEF";
    std::string text = "#";
    // The low byte is written first, so red leads: 0x0080FF gives "#FF8000".
    for (int shift : {0, 8, 16}) {
        const int part = (colour >> shift) & 0xFF;
        text += kHex[part >> 4];
        text += kHex[part & 0xF];
    }
    return text;
}

std::optional<int> FieldOptionsPage::parseColour(const std::string& text) {
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    // An empty or all-space text means no colour, -1, which colourText shows as empty.
    if (digits.empty()) return -1;
    if (digits.front() == '#') digits.remove_prefix(1);
    // Takes exactly six hex digits after an optional '#'; "FFF" or "#GG0000" give nullopt.
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return std::nullopt;
    int rgb = 0;
    // The digits were checked, so this parse cannot fail or overflow. The bytes are then swapped:
    // "#FF8000" reads as 0xFF8000 and returns 0x0080FF.
    std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
    // Stored with red in the low byte.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

std::optional<int> FieldOptionsPage::parseNumber(const std::string& text) {
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    // from_chars takes no plus sign, so one is dropped here; a minus sign is kept and parsed.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole text must be one number within int range; "12px", a lone "+" or an overflowing
    // number give nullopt.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

}  // namespace velvane
