/*
 * Ties each opening of a dialog to a handler that receives its outcome. Opening stores the
 * handler, notifies the UI management system and starts the show; closing starts the hide and
 * reports completion, cancellation or an error straight away, without waiting for the animation.
 * When hiding ends, the dialog is handed back to the system.
 */
#include "framework/ui/ViewDialog.h"

#include "framework/core/Loop.h"
#include "framework/ui/UiManagementSystem.h"
#include "platform/Console.h"
#include "platform/SceneObject.h"

namespace Tarvo::UI {

std::shared_ptr<DialogHandler<>> ViewDialog<void>::Show() {
    return Show(std::make_shared<DialogHandler<>>(this));
}

void ViewDialog<void>::Open(std::shared_ptr<DialogHandler<>> handler) {
    _handler = std::move(handler);
    System().NotifyDialogOpen(*this);
    ShowInternal();
}

void ViewDialog<void>::Close() {
    if (IsDisplayed()) {
        HideInternal();
    } else {
        Platform::Console::Warning("Dialog " + GetSceneObject().Name() + " is not displayed");
    }
}

void ViewDialog<void>::CloseComplete() {
    Close();
    // The local copy keeps the handler alive while its command runs, even if a callback opens the
    // dialog again and replaces _handler.
    if (auto handler = _handler) {
        handler->Command().Complete();
    }
}

void ViewDialog<void>::CloseCancel() {
    Close();
    if (auto handler = _handler) {
        handler->Command().Cancel();
    }
}

void ViewDialog<void>::CloseAbort(const std::string& error) {
    Close();
    if (auto handler = _handler) {
        handler->Command().Abort(error);
    }
}

void ViewDialog<void>::HideComplete() {
    // At shutdown the UI system may be gone already.
    if (Tarvo::Loop::IsQuitting()) {
        return;
    }
    System().NotifyDialogClose(*this);
}

} // namespace Tarvo::UI
