#pragma once
// The base of dialogs: a blockable view that opens above the current screen with the shading beneath it and
// ends with an outcome given to the handler of its opening.

#include "framework/ui/DialogHandler.h"
#include "framework/ui/ViewBlockable.h"

#include <memory>

namespace Tarvo::UI {

// The untyped dialog, ViewDialog<>.
template <> class ViewDialog<void> : public Implementation::ViewBlockable {
public:
    void CloseCancel();
    void CloseAbort(const std::string& error);
    // The end of the hide animation: the UI management system takes the dialog back.
    void HideComplete() override;

protected:
    std::shared_ptr<DialogHandler<>> Show();
    template <class THandler> std::shared_ptr<THandler> Show(std::shared_ptr<THandler> handler) {
        Open(handler);
        return handler;
    }
    void CloseComplete();

private:
    void Open(std::shared_ptr<DialogHandler<>> handler);
    void Close();

    std::shared_ptr<DialogHandler<>> _handler;
};

// A dialog with a result value, read by its handler on completion.
template <class TResult> class ViewDialog : public ViewDialog<void>, public IDialogResult<TResult> {
public:
    [[nodiscard]] TResult Result() const override { return _result; }

protected:
    std::shared_ptr<DialogHandler<TResult>> Show() {
        return ViewDialog<void>::Show(std::make_shared<DialogHandler<TResult>>(this, this));
    }
    void SetResult(TResult result) { _result = std::move(result); }

private:
    TResult _result{};
};

} // namespace Tarvo::UI
