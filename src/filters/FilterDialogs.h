#pragma once

namespace velvane {

struct AddToPopupModel;
struct PopupConfirmModel;

// The filters' own dialogs, each modal over its model: the views change the model as the user
// works and return true on OK. A toolkit implements them; tests answer from a script.
class IFilterDialogs {
  public:
    virtual ~IFilterDialogs() = default;
    // "Confirm Filter Auto Popup Ad Window".
    virtual bool confirmPopupKill(PopupConfirmModel& model) = 0;
    // "Confirm" of "Add to Popup Filter...".
    virtual bool addToPopupFilter(AddToPopupModel& model) = 0;
};

// Used until a toolkit hands its dialogs over: every dialog is cancelled unseen.
class NoFilterDialogs : public IFilterDialogs {
  public:
    bool confirmPopupKill(PopupConfirmModel&) override { return false; }
    bool addToPopupFilter(AddToPopupModel&) override { return false; }
};

}  // namespace velvane
