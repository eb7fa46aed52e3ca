#include "framework/core/SessionProviderAsPreferences.h"

#include "framework/core/Logger.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/Preferences.h"

namespace Tarvo::Implementation {

namespace {

std::string KeyOf(const std::string& group, const std::string& name) {
    return group + "_" + name;
}

// The first free key for an unreadable text; an earlier unreadable text with other content is kept too.
std::string UnreadableKey(const std::string& key, const std::string& text) {
    std::string candidate = key + "_unreadable";
    for (int n = 2;
         Platform::Preferences::HasKey(candidate) && Platform::Preferences::GetString(candidate) != text;
         ++n) {
        candidate = key + "_unreadable_" + std::to_string(n);
    }
    return candidate;
}

} // namespace

SessionProviderAsPreferences::SessionProviderAsPreferences() {
    Loop::EventSuspend().Add(
        Platform::Delegate<void()>::Bind<&SessionProviderAsPreferences::LoopOnEventSuspend>(this));
}

void SessionProviderAsPreferences::AddEventSave(Platform::Delegate<void()> handler) {
    _eventSave.Add(std::move(handler));
}

void SessionProviderAsPreferences::RemoveEventSave(const Platform::Delegate<void()>& handler) {
    _eventSave.Remove(handler);
}

void SessionProviderAsPreferences::LoopOnEventSuspend() {
    if (_eventSave.HasHandlers()) {
        _eventSave.Raise();
    }
    Platform::Preferences::Flush();
}

void SessionProviderAsPreferences::Load(const std::string& group, const std::string& name,
                                        Platform::RecordField& record) {
    const std::string key = KeyOf(group, name);
    const std::string text = Platform::Preferences::GetString(key, "{}");
    std::string error;
    auto json = Platform::ParseJson(text, error);
    if (json && !json->is_object()) {
        error = "expected a JSON object, found " + std::string(Platform::JsonKindName(*json));
        json.reset();
    }
    if (!json) {
        // The player's data must survive: the text moves to a key of its own that no save writes.
        const std::string kept = UnreadableKey(key, text);
        Platform::Preferences::SetString(kept, text);
        Logger<SessionProviderAsPreferences>::Error("The stored record '" + key + "' is not readable (" +
                                                    error + "); its text is kept under '" + kept +
                                                    "' and the record starts from its initial values");
        return;
    }
    Platform::JsonReadContext context;
    context.mode = Platform::JsonReadMode::Stored;
    context.source = "Stored record '" + key + "'";
    Platform::ReadFields(*json, record, context);
}

void SessionProviderAsPreferences::Save(const std::string& group, const std::string& name,
                                        Platform::RecordField& record) {
    Platform::Preferences::SetString(KeyOf(group, name),
                                     Platform::DumpCompact(Platform::WriteFields(record)));
}

void SessionProviderAsPreferences::Registration() {
    if (!Service<ISessionProvider>::IsRegistered()) {
        Service<ISessionProvider>::Bind<SessionProviderAsPreferences>();
    }
}

} // namespace Tarvo::Implementation
