/*
 * Stores records as JSON text in the preferences store and reads them back. Construction hooks the
 * suspend event; when that is raised, the registered save handlers run first, such as
 * Session<T>::Save, which calls back into Save here, and the store is flushed after them. Load
 * parses the stored text and fills the record's fields. When the text was not read cleanly, Load
 * also copies it to a side key, because the next save overwrites the main one.
 */
#include "framework/core/SessionProviderAsPreferences.h"

#include "framework/core/Logger.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/Preferences.h"

namespace Tarvo::Implementation {

namespace {

// Load and Save both build their key here. A change of format would make records stored under the
// old keys read as absent.
std::string KeyOf(const std::string& group, const std::string& name) {
    return group + "_" + name;
}

// The first free key for an unreadable text; an earlier unreadable text with other content is kept too.
std::string UnreadableKey(const std::string& key, const std::string& text) {
    std::string candidate = key + "_unreadable";
    // Stops at a key that is free or already holds this very text, so loading the same bad text on
    // every start reuses one copy. If "general_X_unreadable" holds other content, the next
    // candidate is "general_X_unreadable_2", then "_3".
    for (int n = 2;
         Platform::Preferences::HasKey(candidate) && Platform::Preferences::GetString(candidate) != text;
         ++n) {
        candidate = key + "_unreadable_" + std::to_string(n);
    }
    return candidate;
}

// Copies rather than moves: the text also stays under its original key until a save replaces it.
// The returned key is for the caller's log line.
std::string KeepAside(const std::string& key, const std::string& text) {
    const std::string kept = UnreadableKey(key, text);
    Platform::Preferences::SetString(kept, text);
    return kept;
}

} // namespace

SessionProviderAsPreferences::SessionProviderAsPreferences() {
    // The delegate is bound to this object and nothing here removes it, so the provider must live
    // as long as the event can be raised.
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
    // Outside the check on purpose: texts set aside by Load are flushed even when no save handler
    // is registered.
    Platform::Preferences::Flush();
}

void SessionProviderAsPreferences::Load(const std::string& group, const std::string& name,
                                        Platform::RecordField& record) {
    const std::string key = KeyOf(group, name);
    const std::string text = Platform::Preferences::GetString(key, "{}");
    std::string error;
    auto json = Platform::ParseJson(text, error);
    // Text that parses but is not an object, such as "[1]", is turned into a parse failure so that
    // one branch below handles both cases.
    if (json && !json->is_object()) {
        error = "expected a JSON object, found " + std::string(Platform::JsonKindName(*json));
        json.reset();
    }
    // The player's data must survive: a text that is not read whole moves to a key of its own that no save
    // writes, before the next save replaces it.
    if (!json) {
        const std::string kept = KeepAside(key, text);
        Logger<SessionProviderAsPreferences>::Error("The stored record '" + key + "' is not readable (" +
                                                    error + "); its text is kept under '" + kept +
                                                    "' and the record starts from its initial values");
        return;
    }
    Platform::JsonReadContext context;
    context.mode = Platform::JsonReadMode::Stored;
    context.source = "Stored record '" + key + "'";
    // Each value of the wrong shape has its error line; only that field keeps its initial value.
    if (!Platform::ReadFields(*json, record, context)) {
        const std::string kept = KeepAside(key, text);
        Logger<SessionProviderAsPreferences>::Error(
            "The stored record '" + key + "' holds values of the wrong shape; its text is kept under '" +
            kept + "' and only those values start from their initial values");
    } else if (const std::string twice = Platform::FirstDuplicateKey(text); !twice.empty()) {
        // Reached only when the fields were read without a shape error, so a text with both
        // problems is set aside and reported once, for its shape.
        const std::string kept = KeepAside(key, text);
        Logger<SessionProviderAsPreferences>::Error("The stored record '" + key + "' gives the member '" +
                                                    twice +
                                                    "' more than once; the last is used and its text "
                                                    "is kept under '" +
                                                    kept + "'");
    }
}

void SessionProviderAsPreferences::Save(const std::string& group, const std::string& name,
                                        Platform::RecordField& record) {
    // The text is rebuilt from the record's fields and replaces the stored one; nothing of the
    // previous text is merged in.
    Platform::Preferences::SetString(KeyOf(group, name),
                                     Platform::DumpCompact(Platform::WriteFields(record)));
}

void SessionProviderAsPreferences::Registration() {
    // A provider bound earlier wins, and a second call changes nothing.
    if (!Service<ISessionProvider>::IsRegistered()) {
        Service<ISessionProvider>::Bind<SessionProviderAsPreferences>();
    }
}

} // namespace Tarvo::Implementation
