#pragma once
// The outcome of one opening of a dialog: completed (with a result, for typed dialogs), canceled or aborted
// with an error text. A routine can wait on it; the dialog drives it through IDialogHandlerCommand.

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <string>

namespace Tarvo::UI {

template <class TResult = void> class ViewDialog;
template <class T = void> class DialogHandler;

class IDialogHandlerCommand {
public:
    virtual ~IDialogHandlerCommand() = default;
    virtual void Abort(const std::string& error) = 0;
    virtual void Cancel() = 0;
    virtual void Complete() = 0;
};

template <class T> class IDialogResult {
public:
    virtual ~IDialogResult() = default;
    [[nodiscard]] virtual T Result() const = 0;
};

// The untyped handler, DialogHandler<>.
template <> class DialogHandler<void> : public Platform::CustomWait, private IDialogHandlerCommand {
public:
    explicit DialogHandler(ViewDialog<>* dialog);

    // Raised when the dialog completes (not on cancel or abort).
    Platform::Event<> EventCompleted;

    [[nodiscard]] ViewDialog<>* Dialog() const noexcept { return _dialog.Get(); }
    [[nodiscard]] const std::string& Error() const noexcept { return _error; }
    [[nodiscard]] bool IsCanceled() const noexcept { return _isCanceled; }
    [[nodiscard]] bool IsFaulted() const noexcept { return _isFaulted; }
    [[nodiscard]] bool IsCompleted() const noexcept { return _isCompleted; }
    [[nodiscard]] bool IsCompletedSuccessfully() const noexcept { return _isCompleted && !_isFaulted; }
    [[nodiscard]] bool SkipAnimation() const noexcept { return _skipAnimation; }
    void SetSkipAnimation(bool skip) noexcept { _skipAnimation = skip; }
    [[nodiscard]] bool IsTransition() const;

    // Keeps a routine waiting until there is an outcome and, for a cancel or an abort, until the hide
    // animation has finished (a completion clears the dialog and so releases the routine at once).
    bool KeepWaiting() override;

    [[nodiscard]] IDialogHandlerCommand& Command() noexcept { return *this; }

protected:
    void Abort(const std::string& error) override;
    void Cancel() override;
    void Complete() override;
    virtual void DoComplete();
    void SetError(std::string error) { _error = std::move(error); }

private:
    Platform::Ref<ViewDialog<>> _dialog;
    std::string _error;
    bool _isCanceled = false;
    bool _isFaulted = false;
    bool _isCompleted = false;
    bool _skipAnimation = false;
};

// A handler with the dialog's result, read from the result source when the dialog completes.
template <class T> class DialogHandler final : public DialogHandler<void>, public IDialogResult<T> {
public:
    DialogHandler(ViewDialog<>* dialog, IDialogResult<T>* resultSource)
        : DialogHandler<void>(dialog), _dialogResult(resultSource) {}

    // Raised with the result on completion, before the argument-less DialogHandler<>::EventCompleted.
    Platform::Event<T> EventCompleted;

    [[nodiscard]] T Result() const override { return _result; }

protected:
    void DoComplete() override {
        if (_dialogResult.Get() != nullptr) {
            _result = _dialogResult->Result();
        }
        _dialogResult.Reset();
        EventCompleted.Raise(_result);
        DialogHandler<void>::DoComplete();
    }

private:
    Platform::Ref<IDialogResult<T>> _dialogResult;
    T _result{};
};

} // namespace Tarvo::UI
