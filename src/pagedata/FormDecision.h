#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/IniDocument.h"

namespace velvane {

// The kinds of form elements that are saved and filled, tested in this order.
enum class FormElementKind { Text, TextArea, CheckBox, Radio, Select };

// One form element of the page's top document, as the snapshot script reported it.
struct FormElement {
    int index = 0;  // position in the snapshot, the same in the script that applies a fill
    FormElementKind kind = FormElementKind::Text;
    std::string name;
    std::string value;
    bool checked = false;
    int selectedIndex = -1;
    int form = -1;  // the element's form among the document's forms, -1 for none
};

// What a fill does to one element.
struct FormFillAction {
    int index = 0;
    FormElementKind kind = FormElementKind::Text;
    std::string name;        // checked again before applying, in case the page changed meanwhile
    std::string text;        // Text, TextArea
    bool checked = false;    // CheckBox; a Radio action always checks
    int selectedIndex = -1;  // Select
};

struct FormSavePlan {
    std::vector<IniEntry> entries;  // in document order; a later value of a key wins
    int savedCount = 0;
};

struct FormFillPlan {
    std::vector<FormFillAction> actions;
    int filledCount = 0;
    int submitForm = -1;    // the form to submit afterwards, -1 for none
    int refusedValues = 0;  // stored values that failed their check and were left out
};

// The pure part of saving and filling forms: the page's elements in, the entries or the
// actions out.
class FormDecision {
  public:
    // Stored values are read back with at most this many bytes.
    static constexpr std::size_t kReadLimit = 2047;

    // The kind of an element from its tag and type (both as the page reports them, any case);
    // nothing for elements that are neither saved nor filled.
    static std::optional<FormElementKind> kindOf(std::string_view tag, std::string_view type);
    // The snapshot script's answer: a JSON array of [tag, type, name, value, checked,
    // selectedIndex, form] rows. Rows of other kinds are left out (their index stays taken);
    // nothing when the answer is not such an array.
    static std::optional<std::vector<FormElement>> parseSnapshot(std::string_view json);

    // Text areas: CR as "\r", LF as "\n" (the two characters) and back.
    static std::string escapeLineBreaks(std::string_view text);
    static std::string unescapeLineBreaks(std::string_view text);

    // Saving: one entry per element (a radio group gives one: the position of its checked
    // button, or -1). encipher turns a text value into its stored form.
    static FormSavePlan save(const std::vector<FormElement>& elements,
                             const std::function<std::string(const std::string&)>& encipher);

    // Filling: stored(key) gives the entry's value of a key (nothing when missing), decipher
    // turns a stored text value into its text (nothing when it fails its check); submit takes
    // the form of the first element that had a value.
    static FormFillPlan fill(
        const std::vector<FormElement>& elements,
        const std::function<std::optional<std::string>(const std::string&)>& stored,
        const std::function<std::optional<std::string>(const std::string&)>& decipher, bool submit);
};

}  // namespace velvane
