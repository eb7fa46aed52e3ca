/*
 * Records how a dialog ended and turns that into a wait condition for routines; Abort and Cancel
 * keep the dialog reference, so KeepWaiting can still ask it about its transition.
 */
#include "framework/ui/DialogHandler.h"

#include "framework/ui/ViewDialog.h"

namespace Tarvo::UI {

DialogHandler<void>::DialogHandler(ViewDialog<>* dialog) : _dialog(dialog) {}

bool DialogHandler<void>::IsTransition() const {
    ViewDialog<>* dialog = _dialog.Get();
    return dialog != nullptr && dialog->IsTransition();
}

bool DialogHandler<void>::KeepWaiting() {
    if (!_isCompleted) {
        return true;
    }
    if (_skipAnimation) {
        return false;
    }
    return IsTransition();
}

void DialogHandler<void>::Abort(const std::string& error) {
    _error = error;
    _isFaulted = true;
    _isCompleted = true;
}

void DialogHandler<void>::Cancel() {
    _isCanceled = true;
    _isCompleted = true;
}

void DialogHandler<void>::Complete() {
    _isCompleted = true;
    DoComplete();
}

void DialogHandler<void>::DoComplete() {
    // Raised before the reset, so listeners can still reach the dialog; once the reference is
    // empty, IsTransition is false.
    EventCompleted.Raise();
    _dialog.Reset();
}

} // namespace Tarvo::UI
