#include "gtk/PageScriptDialogs.h"

namespace velvane {

ScriptDialogInfo PageScriptDialogs::describe(WebKitScriptDialog* dialog) {
    ScriptDialogInfo info;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            info.kind = ScriptDialogInfo::Kind::Alert;
            break;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            info.kind = ScriptDialogInfo::Kind::Confirm;
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            info.kind = ScriptDialogInfo::Kind::Prompt;
            break;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            info.kind = ScriptDialogInfo::Kind::BeforeUnload;
            break;
    }
    const char* message = webkit_script_dialog_get_message(dialog);
    info.message = message ? message : "";
    return info;
}

void PageScriptDialogs::dismiss(WebKitScriptDialog* dialog) {
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
            break;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            // Staying on the page would stop the user's own navigation with no word why.
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            // No text set: the page's prompt() gets null, as for a dismissed box.
            break;
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            break;
    }
}

}  // namespace velvane
