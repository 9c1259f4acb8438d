/*
 * Exercises FormDecision, the logic between a page's form snapshot and stored INI entries. kindOf
 * sorts tag and type pairs, and parseSnapshot reads JSON rows into elements. save turns elements
 * into entries through an escaping and enciphering callback. fill turns stored entries back into
 * per-element actions, using a lookup callback for stored values and a check callback for each
 * value. The helpers here back the lookup with a std::map and use a check that refuses the value
 * BAD. The last test covers the JSON reader and quoting that the snapshot path uses.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pagedata/FormDecision.h"
#include "text/Json.h"

namespace velvane {
namespace {

using Kind = FormElementKind;

FormElement text(const std::string& name, const std::string& value, int form = 0) {
    return {.kind = Kind::Text, .name = name, .value = value, .form = form};
}
FormElement radio(const std::string& name, bool checked) {
    return {.kind = Kind::Radio, .name = name, .checked = checked};
}

// fill reports each action by element index, so the tests set index to the element's position and
// look actions up by it.
std::vector<FormElement> indexed(std::vector<FormElement> elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) elements[i].index = static_cast<int>(i);
    return elements;
}

// Identity callback, so save's escaping can be seen without any enciphering.
std::string keep(const std::string& text) {
    return text;
}

// Tag and type match case-insensitively, and an empty or text-like input type gives Text. Hidden,
// submit and file inputs, and tags not listed, give nullopt.
TEST(FormDecisionTest, ElementKindsFromTagAndType) {
    struct Case {
        const char* tag;
        const char* type;
        std::optional<Kind> kind;
    };
    const Case cases[] = {
        {"INPUT", "text", Kind::Text},         {"input", "Password", Kind::Text},
        {"input", "email", Kind::Text},        {"input", "", Kind::Text},
        {"input", "checkbox", Kind::CheckBox}, {"input", "RADIO", Kind::Radio},
        {"textarea", "", Kind::TextArea},      {"SELECT", "", Kind::Select},
        {"input", "hidden", std::nullopt},     {"input", "submit", std::nullopt},
        {"input", "file", std::nullopt},       {"button", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormDecision::kindOf(c.tag, c.type), c.kind) << c.tag << " " << c.type;
}

TEST(FormDecisionTest, SnapshotRowsKeepTheirIndexAndBadAnswersAreRefused) {
    const auto elements = FormDecision::parseSnapshot(
        R"([["input","hidden","t","x",false,-1,-1],["input","text","user","bob\u00e9",false,-1,0],)"
        R"(["select","","pick","",false,2,1]])");
    ASSERT_TRUE(elements);
    ASSERT_EQ(elements->size(), 2u);
    EXPECT_EQ((*elements)[0].index, 1);
    EXPECT_EQ((*elements)[0].value, "bob\xC3\xA9");
    EXPECT_EQ((*elements)[1].selectedIndex, 2);
    EXPECT_EQ((*elements)[1].form, 1);
    // A wrong top-level type, a short row, a non-string name or unterminated JSON fails the whole
    // parse.
    for (const char* bad : {"null", "{}", "[[\"input\"]]", "[1]",
                            "[[\"input\",\"text\",3,\"\","
                            "false,-1,-1]]",
                            "[[\"a\",\"b\",\"c\",\"d\",true,1,1]"})
        EXPECT_FALSE(FormDecision::parseSnapshot(bad)) << bad;
}

// Text values are escaped so CR LF becomes backslash-r backslash-n. Check boxes give 1 or 0 and
// selects give their index. In a radio group, the first radio writes -1 when unchecked, and the
// checked one writes its position. A group therefore yields one or two entries but counts once in
// savedCount.
TEST(FormDecisionTest, SaveWritesEachKindAndOneValuePerRadioGroup) {
    struct Case {
        const char* what;
        std::vector<FormElement> elements;
        std::vector<IniEntry> entries;
        int count;
    };
    const std::vector<Case> cases = {
        {"text, text area, check box, select",
         {text("user", "bob"),
          {.kind = Kind::TextArea, .name = "note", .value = "a\r\nb"},
          {.kind = Kind::CheckBox, .name = "keep", .checked = true},
          {.kind = Kind::CheckBox, .name = "spam"},
          {.kind = Kind::Select, .name = "pick", .selectedIndex = -1}},
         {{"user", "bob"}, {"note", "a\\r\\nb"}, {"keep", "1"}, {"spam", "0"}, {"pick", "-1"}},
         5},
        {"third radio checked",
         {radio("r", false), radio("r", false), radio("r", true)},
         {{"r", "-1"}, {"r", "2"}},
         1},
        {"first radio checked", {radio("r", true), radio("r", false)}, {{"r", "0"}}, 1},
        {"no radio checked",
         {radio("r", false), radio("r", false), radio("r", false)},
         {{"r", "-1"}},
         1},
        {"two groups",
         {radio("a", false), radio("a", true), radio("b", true)},
         {{"a", "-1"}, {"a", "1"}, {"b", "0"}},
         2},
        {"nameless elements are skipped", {text("", "x"), radio("", true)}, {}, 0},
    };
    for (const Case& c : cases) {
        const FormSavePlan plan = FormDecision::save(c.elements, keep);
        EXPECT_EQ(plan.entries, c.entries) << c.what;
        EXPECT_EQ(plan.savedCount, c.count) << c.what;
    }
}

// The callback sees text already escaped, as 1\n2 with a literal backslash, and the check box
// value is not passed to it, so enciphering follows escaping.
TEST(FormDecisionTest, SaveEnciphersTextValuesAfterEscaping) {
    const FormSavePlan plan =
        FormDecision::save({text("a", "x"),
                            {.kind = Kind::TextArea, .name = "b", .value = "1\n2"},
                            {.kind = Kind::CheckBox, .name = "c", .checked = true}},
                           [](const std::string& t) { return "<" + t + ">"; });
    EXPECT_EQ(plan.entries, (std::vector<IniEntry>{{"a", "<x>"}, {"b", "<1\\n2>"}, {"c", "1"}}));
}

struct FillRun {
    FormFillPlan plan;
    std::map<int, FormFillAction> byIndex;
};

// Looks stored values up in the map and refuses only the value BAD. byIndex keeps the last action
// seen for each index.
FillRun fill(const std::vector<FormElement>& elements, std::map<std::string, std::string> stored,
             bool submit = false) {
    FillRun run;
    run.plan = FormDecision::fill(
        elements,
        [&](const std::string& key) -> std::optional<std::string> {
            const auto found = stored.find(key);
            if (found == stored.end()) return std::nullopt;
            return found->second;
        },
        [](const std::string& value) -> std::optional<std::string> {
            if (value == "BAD") return std::nullopt;
            return value;
        },
        submit);
    for (const FormFillAction& action : run.plan.actions) run.byIndex[action.index] = action;
    return run;
}

// Text values are unescaped. A check box is checked for a non-zero value such as 7 and cleared for
// 0, and a select takes the stored number. A missing key and an empty stored value both give no
// action, so filledCount is 5.
TEST(FormDecisionTest, FillSetsEachKindFromItsKey) {
    const auto elements = indexed({text("user", "", 0),
                                   {.kind = Kind::TextArea, .name = "note"},
                                   {.kind = Kind::CheckBox, .name = "on"},
                                   {.kind = Kind::CheckBox, .name = "off"},
                                   {.kind = Kind::Select, .name = "pick"},
                                   text("missing", ""),
                                   text("empty", "")});
    const FillRun run = fill(elements, {{"user", "bob"},
                                        {"note", "a\\r\\nb\\n"},
                                        {"on", "7"},
                                        {"off", "0"},
                                        {"pick", "3"},
                                        {"empty", ""}});
    EXPECT_EQ(run.plan.filledCount, 5);
    EXPECT_EQ(run.byIndex.at(0).text, "bob");
    EXPECT_EQ(run.byIndex.at(1).text, "a\r\nb\n");
    EXPECT_TRUE(run.byIndex.at(2).checked);
    EXPECT_FALSE(run.byIndex.at(3).checked);
    EXPECT_EQ(run.byIndex.at(4).selectedIndex, 3);
    EXPECT_FALSE(run.byIndex.count(5));
    EXPECT_FALSE(run.byIndex.count(6));
    EXPECT_EQ(run.plan.submitForm, -1);
}

TEST(FormDecisionTest, FillChecksTheRadioAtTheStoredPosition) {
    struct Case {
        const char* stored;
        std::vector<int> checked;
    };
    // Values are positions within the group: -1 and the out-of-range 5 check nothing. 65538 also
    // lands on position 2, which equals 65538 minus 65536.
    const Case cases[] = {{"2", {2}}, {"0", {0}}, {"-1", {}}, {"5", {}}, {"65538", {2}}};
    for (const Case& c : cases) {
        const FillRun run = fill(indexed({radio("r", false), radio("r", false), radio("r", false)}),
                                 {{"r", c.stored}});
        std::vector<int> checked;
        for (const FormFillAction& action : run.plan.actions) checked.push_back(action.index);
        EXPECT_EQ(checked, c.checked) << c.stored;
        EXPECT_EQ(run.plan.filledCount, static_cast<int>(c.checked.size())) << c.stored;
    }
}

// With submit on, submitForm is the form of the first element given a value. a has none, so the
// radio pair in form 2 wins over b in form 5. With submit off it stays -1.
TEST(FormDecisionTest, SubmitTakesTheFormOfTheFirstElementWithAValue) {
    std::vector<FormElement> elements =
        indexed({text("a", "", 4), radio("r", false), radio("r", false), text("b", "", 5)});
    elements[1].form = 2;
    elements[2].form = 2;
    EXPECT_EQ(fill(elements, {{"r", "1"}, {"b", "x"}}, true).plan.submitForm, 2);
    EXPECT_EQ(fill(elements, {{"r", "1"}, {"b", "x"}}, false).plan.submitForm, -1);
    // A value that fails its check is left out, and its form is not sent half filled.
    const FillRun refused = fill(elements, {{"a", "BAD"}, {"b", "x"}}, true);
    // The refused value counts only in refusedValues, b alone is filled, and nothing is submitted
    // although b's own form was filled.
    EXPECT_EQ(refused.plan.refusedValues, 1);
    EXPECT_EQ(refused.plan.filledCount, 1);
    EXPECT_EQ(refused.plan.submitForm, -1);
}

TEST(FormDecisionTest, JsonReaderHandlesEscapesAndRefusesDeepNesting) {
    const auto value = parseJson(R"(["a\"b\\\n", "\ud83d\ude00", "\ud800x", 1.5e1, true, null])");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->items[0].string, "a\"b\\\n");
    EXPECT_EQ(value->items[1].string, "\xF0\x9F\x98\x80");
    EXPECT_EQ(value->items[2].string, "\xEF\xBF\xBDx");
    EXPECT_EQ(value->items[3].intValue(0), 15);
    EXPECT_FALSE(parseJson(std::string(100, '[') + std::string(100, ']')));
    EXPECT_EQ(jsonQuoted("a\"\n\x01"), "\"a\\\"\\u000a\\u0001\"");
}

}  // namespace
}  // namespace velvane
