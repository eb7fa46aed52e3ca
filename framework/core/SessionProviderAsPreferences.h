#pragma once
// The framework's session provider: each record is one compact JSON text in the preferences store under
// "<group>_<name>" (general_GameSession). Records are written when the application is suspended, then the
// store is flushed once.

#include "framework/core/ISessionProvider.h"
#include "platform/Event.h"

namespace Tarvo::Implementation {

class SessionProviderAsPreferences final : public ISessionProvider {
public:
    // Subscribes to Loop::EventSuspend for the rest of the run.
    SessionProviderAsPreferences();

    void AddEventSave(Platform::Delegate<void()> handler) override;
    void RemoveEventSave(const Platform::Delegate<void()>& handler) override;
    using ISessionProvider::Load;
    using ISessionProvider::Save;
    // An absent key reads as "{}". A stored text that is not a JSON object is kept under
    // "<key>_unreadable" (an error line names both keys) and the record keeps its initial values. So is a
    // text with values of the wrong shape, or with a member given twice, but then only those values keep
    // their initial values (or the last of the repeated ones is used).
    void Load(const std::string& group, const std::string& name, Platform::RecordField& record) override;
    // Writes without flushing; the flush comes once per suspend, after every record has been written.
    void Save(const std::string& group, const std::string& name, Platform::RecordField& record) override;

    void LoopOnEventSuspend();

    // Start-up hook for the earliest stage: binds ISessionProvider to this provider unless one is bound.
    static void Registration();

private:
    Platform::Event<> _eventSave;
};

} // namespace Tarvo::Implementation
