/*
 * Builds the JavaScript sources that read and fill a page's form elements. snapshot is a fixed
 * script that answers one row per element, for FormDecision::parseSnapshot to read. apply turns a
 * FormFillPlan into a script whose arguments are the actions, as a JSON array literal, and the
 * form to submit. Both scripts start from the same kElements list, so an index taken from a
 * snapshot finds the same element at fill time as long as the page has not changed.
 */
#include "pagedata/FormScripts.h"

#include "app/language/Utf8Text.h"
#include "text/Json.h"

namespace velvane {
namespace {

// The elements in document order: the same list for the snapshot and the fill. Taken through
// the prototypes, since a page may name its elements after the document's own properties.
constexpr const char* kElements =
    "Document.prototype.querySelectorAll.call(document,'input,textarea,select');"
    "var forms=Array.prototype.slice.call((Object.getOwnPropertyDescriptor(Document.prototype,"
    "'forms')||Object.getOwnPropertyDescriptor(HTMLDocument.prototype,'forms')).get.call("
    "document))";

// The apply script compares kinds against the enum's default numbering (Text 0, TextArea 1,
// CheckBox 2, Radio 3, Select 4), so both sides agree without a separate table.
int kindCode(FormElementKind kind) {
    return static_cast<int>(kind);
}

}  // namespace

const std::string& FormScripts::snapshot() {
    // Only inputs report a type and only selects a real selectedIndex, while selects report an
    // empty value; the last column is the element's position among the document's forms, -1 when
    // it has none.
    static const std::string script = std::string("(function(){var all=") + kElements + R"(;
var rows=new Array(all.length);
for(var i=0;i<all.length;i++){var e=all[i];var tag=e.tagName.toLowerCase();
rows[i]=[tag,tag==='input'?String(e.type||''):'',String(e.getAttribute('name')||''),
tag==='select'?'':String(e.value==null?'':e.value),!!e.checked,
tag==='select'?e.selectedIndex:-1,e.form?forms.indexOf(e.form):-1];}
return rows;})())";
    return script;
}

std::string FormScripts::apply(const FormFillPlan& plan) {
    // [index, kind, name, text, checked, selectedIndex] per action.
    std::string actions = "[";
    for (const FormFillAction& action : plan.actions) {
        // actions starts as "[", so every entry but the first gets a leading comma.
        if (actions.size() > 1) actions += ',';
        actions += '[';
        actions += std::to_string(action.index);
        actions += ',';
        // For example, a CheckBox action for index 3 named "agree" becomes
        // [3,2,"agree","",true,-1].
        actions += std::to_string(kindCode(action.kind));
        actions += ',';
        // The page takes UTF-8; a stored byte that is not becomes a character rather than
        // breaking the script.
        actions += jsonQuoted(makeValidUtf8(action.name));
        actions += ',';
        actions += jsonQuoted(makeValidUtf8(action.text));
        actions += action.checked ? ",true," : ",false,";
        actions += std::to_string(action.selectedIndex);
        actions += ']';
    }
    actions += ']';
    const int textArea = kindCode(FormElementKind::TextArea);
    const int checkBox = kindCode(FormElementKind::CheckBox);
    const int radio = kindCode(FormElementKind::Radio);
    const int select = kindCode(FormElementKind::Select);
    // An action is skipped when its element is gone, its name differs or its tag does not fit the
    // kind; set counts only the elements actually changed. Submitting uses requestSubmit, which
    // runs the form's validation and submit event, and falls back to submit where requestSubmit is
    // missing.
    return std::string("(function(actions,submitForm){var all=") + kElements + R"(;var set=0;
function fire(e){e.dispatchEvent(new Event('input',{bubbles:true}));
e.dispatchEvent(new Event('change',{bubbles:true}));}
for(var k=0;k<actions.length;k++){var a=actions[k];var e=all[a[0]];
if(!e||String(e.getAttribute('name')||'')!==a[2])continue;var kind=a[1];
if(kind===)" +
           std::to_string(select) +
           R"(){if(e.tagName.toLowerCase()!=='select')continue;e.selectedIndex=a[5];}
else if(kind===)" +
           std::to_string(checkBox) + "||kind===" + std::to_string(radio) +
           R"(){if(e.tagName.toLowerCase()!=='input')continue;e.checked=a[4];}
else{var tag=e.tagName.toLowerCase();if(tag!==(kind===)" +
           std::to_string(textArea) +
           R"(?'textarea':'input'))continue;e.value=a[3];}
fire(e);set++;}
if(submitForm>=0&&forms[submitForm]){var f=forms[submitForm];var P=HTMLFormElement.prototype;
if(P.requestSubmit)P.requestSubmit.call(f);else P.submit.call(f);}
return set;})()" +
           actions + "," + std::to_string(plan.submitForm) + ")";
}

}  // namespace velvane
