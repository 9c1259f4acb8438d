/*
 * Decides what form data to save from a page and how to fill a page from stored data, without
 * touching the page itself. A JSON snapshot of the page's elements is parsed into FormElement
 * rows. save() turns these rows into name and value entries, and fill() turns stored values back
 * into per-element actions plus an optional form to submit. Text values pass through the encipher
 * and decipher callbacks, while check boxes, selects and radio groups store plain numbers.
 */
#include "pagedata/FormDecision.h"

#include <cstdint>

#include "text/Json.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Single-line inputs that take typed text.
constexpr std::string_view kTextTypes[] = {"text", "password", "search", "email",
                                           "url",  "tel",      "number", ""};

}  // namespace

std::optional<FormElementKind> FormDecision::kindOf(std::string_view tag, std::string_view type) {
    const std::string lowerTag = lowerAscii(tag);
    if (lowerTag == "textarea") return FormElementKind::TextArea;
    if (lowerTag == "select") return FormElementKind::Select;
    if (lowerTag != "input") return std::nullopt;
    // The type is trimmed and lowercased, so " Email " matches as text.
    const std::string lowerType = lowerAscii(trimmedView(type));
    for (std::string_view text : kTextTypes)
        if (lowerType == text) return FormElementKind::Text;
    if (lowerType == "checkbox") return FormElementKind::CheckBox;
    if (lowerType == "radio") return FormElementKind::Radio;
    return std::nullopt;
}

std::optional<std::vector<FormElement>> FormDecision::parseSnapshot(std::string_view json) {
    const std::optional<JsonValue> root = parseJson(json);
    if (!root || !root->isArray()) return std::nullopt;
    std::vector<FormElement> elements;
    elements.reserve(root->items.size());
    for (std::size_t i = 0; i < root->items.size(); ++i) {
        const JsonValue& row = root->items[i];
        // A short row or a non-string among the first four fields rejects the whole snapshot,
        // while a row of an unhandled kind is only skipped.
        if (!row.isArray() || row.items.size() < 7) return std::nullopt;
        const auto& f = row.items;
        if (!f[0].isString() || !f[1].isString() || !f[2].isString() || !f[3].isString())
            return std::nullopt;
        const auto kind = kindOf(f[0].string, f[1].string);
        if (!kind) continue;
        FormElement element;
        // The index is the row's position in the snapshot, skipped rows included, so fill actions
        // point back at the snapshot's own order.
        element.index = static_cast<int>(i);
        element.kind = *kind;
        element.name = f[2].string;
        element.value = f[3].string;
        // Anything but a JSON true leaves the element unchecked.
        element.checked = f[4].type == JsonValue::Type::Bool && f[4].boolean;
        element.selectedIndex = f[5].intValue(-1);
        element.form = f[6].intValue(-1);
        elements.push_back(std::move(element));
    }
    return elements;
}

std::string FormDecision::escapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string FormDecision::unescapeLineBreaks(std::string_view text) {
    return replaceAll(replaceAll(std::string(text), "\\r", "\r"), "\\n", "\n");
}

FormSavePlan FormDecision::save(const std::vector<FormElement>& elements,
                                const std::function<std::string(const std::string&)>& encipher) {
    FormSavePlan plan;
    plan.entries.reserve(elements.size());
    std::string radioName;
    int position = 0;
    for (const FormElement& element : elements) {
        // A nameless element has no key to be found by again.
        if (element.name.empty()) continue;
        switch (element.kind) {
            case FormElementKind::Text:
                plan.entries.push_back({element.name, encipher(element.value)});
                break;
            case FormElementKind::TextArea:
                // Line breaks are escaped before enciphering, so the stored value stays on one
                // line.
                plan.entries.push_back({element.name, encipher(escapeLineBreaks(element.value))});
                break;
            case FormElementKind::CheckBox:
                plan.entries.push_back({element.name, element.checked ? "1" : "0"});
                break;
            case FormElementKind::Select:
                plan.entries.push_back({element.name, std::to_string(element.selectedIndex)});
                break;
            case FormElementKind::Radio:
                // Radio buttons form a group while consecutive elements share a name. The first
                // button writes "0" when it is checked, else "-1", and a later checked button adds
                // another entry with its position. Buttons unchecked, unchecked, checked give -1
                // then 2, and the group counts once in savedCount.
                if (element.name != radioName) {
                    radioName = element.name;
                    position = 0;
                    plan.entries.push_back({element.name, element.checked ? "0" : "-1"});
                    break;
                }
                ++position;
                if (element.checked)
                    plan.entries.push_back({element.name, std::to_string(position)});
                continue;  // later buttons of a group add no count
        }
        ++plan.savedCount;
    }
    return plan;
}

FormFillPlan FormDecision::fill(
    const std::vector<FormElement>& elements,
    const std::function<std::optional<std::string>(const std::string&)>& stored,
    const std::function<std::optional<std::string>(const std::string&)>& decipher, bool submit) {
    FormFillPlan plan;
    bool formTaken = false;
    std::string radioName;
    int position = 0;
    for (const FormElement& element : elements) {
        if (element.name.empty()) continue;
        const std::optional<std::string> value = stored(element.name);
        // A missing or empty stored value leaves the element as it is, and the element is not
        // counted.
        if (!value || value->empty()) continue;
        // The first element that has a stored value and belongs to a form picks the form to
        // submit.
        if (submit && !formTaken && element.form >= 0) {
            plan.submitForm = element.form;
            formTaken = true;
        }
        FormFillAction action{element.index, element.kind, element.name};
        switch (element.kind) {
            case FormElementKind::Text:
            case FormElementKind::TextArea: {
                std::optional<std::string> text = decipher(*value);
                if (!text) {
                    // A value the decipher callback refuses is counted, and the element is left
                    // out. Any refusal later cancels the submit.
                    ++plan.refusedValues;
                    continue;
                }
                action.text = element.kind == FormElementKind::TextArea ? unescapeLineBreaks(*text)
                                                                        : std::move(*text);
                break;
            }
            case FormElementKind::Select:
                action.selectedIndex = iniIntValue(*value, 0);
                break;
            case FormElementKind::CheckBox:
                action.checked = iniIntValue(*value, 0) != 0;
                break;
            case FormElementKind::Radio: {
                // The stored number is cut to 16 bits before it is compared with the button's
                // position in its group. For example, a stored "2" checks only the third button,
                // and a negative value checks none.
                const auto wanted = static_cast<std::int16_t>(iniIntValue(*value, 0));
                if (element.name != radioName) {
                    radioName = element.name;
                    position = 0;
                } else {
                    ++position;
                }
                if (wanted < 0 || wanted != position) continue;
                action.checked = true;
                break;
            }
        }
        plan.actions.push_back(std::move(action));
        ++plan.filledCount;
    }
    // A form missing a value that failed its check is not sent half filled.
    if (plan.refusedValues > 0) plan.submitForm = -1;
    return plan;
}

}  // namespace velvane
