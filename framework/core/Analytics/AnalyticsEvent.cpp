/*
 * Builds an event as a flat list of key and value pairs in which the name and subtypes are
 * ordinary entries. Create takes an instance from the Analytics pool and stores the name first,
 * the chained Parameter calls add checked values through AddEventData, and a send method hands the
 * event back to Analytics. Sending returns it to the pool, so a reference kept from Create must
 * not be used afterwards.
 */
#include "framework/core/Analytics/AnalyticsEvent.h"

#include "framework/core/Analytics/Analytics.h"
#include "framework/core/Logger.h"
#include "framework/core/Service.h"

#include <algorithm>
#include <stdexcept>

namespace Tarvo {

namespace {
constexpr std::size_t kEventCapacity = 20;
}

AnalyticsEvent::AnalyticsEvent() {
    _eventData.reserve(kEventCapacity);
}

void AnalyticsEvent::AssertNameValid(std::string_view eventName) {
    if (eventName.empty()) {
        constexpr const char* message = "[AnalyticsEvent] Event name can't be null or empty value";
        Logger<Analytics>::Error(message);
        throw std::invalid_argument(message);
    }
}

AnalyticsEvent& AnalyticsEvent::Create(std::string_view eventName) {
    // Checked before Pull, so an empty name throws without leaving a nameless event issued for the
    // end-of-frame flush.
    AssertNameValid(eventName);
    AnalyticsEvent& e = Service<Analytics>::Instance().Pull();
    return e.AddEventData(EVENT_NAME_KEY, Value(std::string(eventName)));
}

AnalyticsEvent& AnalyticsEvent::Create(std::string_view st1, std::string_view eventName) {
    AnalyticsEvent& e = Create(eventName);
    // The setters go straight to Store and skip the empty-string check that AddEventData makes for
    // parameters.
    e.SetST1(st1);
    return e;
}

AnalyticsEvent& AnalyticsEvent::Create(std::string_view st1, std::string_view st2,
                                       std::string_view eventName) {
    AnalyticsEvent& e = Create(eventName);
    e.SetST1(st1);
    e.SetST2(st2);
    return e;
}

AnalyticsEvent& AnalyticsEvent::Create(std::string_view st1, std::string_view st2, std::string_view st3,
                                       std::string_view eventName) {
    AnalyticsEvent& e = Create(eventName);
    e.SetST1(st1);
    e.SetST2(st2);
    e.SetST3(st3);
    return e;
}

AnalyticsEvent& AnalyticsEvent::Parameter(std::string_view name, bool value) {
    return AddEventData(name, Value(value));
}
AnalyticsEvent& AnalyticsEvent::Parameter(std::string_view name, std::int32_t value) {
    return AddEventData(name, Value(value));
}
AnalyticsEvent& AnalyticsEvent::Parameter(std::string_view name, float value) {
    // Widened to double, so both floating-point overloads store the same alternative.
    return AddEventData(name, Value(static_cast<double>(value)));
}
AnalyticsEvent& AnalyticsEvent::Parameter(std::string_view name, std::int64_t value) {
    return AddEventData(name, Value(value));
}
AnalyticsEvent& AnalyticsEvent::Parameter(std::string_view name, double value) {
    return AddEventData(name, Value(value));
}
AnalyticsEvent& AnalyticsEvent::Parameter(std::string_view name, std::string_view value) {
    return AddEventData(name, Value(std::string(value)));
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and beats the conversion to string_view. Null becomes the empty alternative,
// which AddEventData rejects, because a std::string can't be built from a null pointer.
AnalyticsEvent& AnalyticsEvent::Parameter(std::string_view name, const char* value) {
    return AddEventData(name, value == nullptr ? Value() : Value(std::string(value)));
}

AnalyticsEvent& AnalyticsEvent::AddEventData(std::string_view name, Value value) {
    if (std::holds_alternative<std::monostate>(value)) {
        Logger<Analytics>::Error("[AnalyticsEvent] Parameter can't be null. Parameter " + std::string(name) +
                                 " won't be added.");
        return *this;
    }
    if (const auto* text = std::get_if<std::string>(&value); text != nullptr && text->empty()) {
        Logger<Analytics>::Error("[AnalyticsEvent] String parameter can't be empty. Parameter " +
                                 std::string(name) + " won't be added.");
        return *this;
    }
    Store(name, std::move(value));
    return *this;
}

void AnalyticsEvent::Store(std::string_view key, Value value) {
    auto found = std::find_if(_eventData.begin(), _eventData.end(),
                              [&](const Platform::AnalyticsField& field) { return field.key == key; });
    // A repeated key replaces the value and keeps its position: "steps" set to 4 and then 5 leaves
    // one entry holding 5. The name is under a key too, so a parameter called "name" renames the
    // event.
    if (found != _eventData.end()) {
        found->value = std::move(value);
    } else {
        _eventData.push_back(Platform::AnalyticsField{std::string(key), std::move(value)});
    }
}

std::string_view AnalyticsEvent::GetStringValue(std::string_view key) const {
    for (const Platform::AnalyticsField& field : _eventData) {
        if (field.key == key) {
            const auto* text = std::get_if<std::string>(&field.value);
            // The view points into the stored string, so it holds only until that value is
            // replaced or the event is cleared. A value that is not a string reads as empty, just
            // like a missing key.
            return text != nullptr ? std::string_view(*text) : std::string_view();
        }
    }
    return {};
}

std::string AnalyticsEvent::GetFullEventName() const {
    std::string name;
    // The order comes from this key list, not from the order of storing. With ST1 "game", ST3
    // "moves" and the name "out" the result is "game_moves_out".
    for (const char* key : {ST1_NAME_KEY, ST2_NAME_KEY, ST3_NAME_KEY}) {
        for (const Platform::AnalyticsField& field : _eventData) {
            if (field.key == key) {
                if (const auto* text = std::get_if<std::string>(&field.value)) {
                    name += *text;
                }
                name += '_';
                break;
            }
        }
    }
    name += EventName();
    return name;
}

void AnalyticsEvent::SetServices(std::span<const std::string_view> analytics, bool exclusion) {
    _services.assign(analytics.begin(), analytics.end());
    // The flag keeps an empty list apart from no list: SendOnly with no names reaches no provider,
    // while SendWithout with no names reaches them all.
    _hasServices = true;
    _isExclusionList = exclusion;
}

void AnalyticsEvent::Send() {
    Service<Analytics>::Instance().Send(*this);
}

void AnalyticsEvent::SendOnly(std::span<const std::string_view> analytics) {
    SetServices(analytics, false);
    Send();
}

void AnalyticsEvent::SendWithout(std::span<const std::string_view> analytics) {
    SetServices(analytics, true);
    Send();
}

void AnalyticsEvent::Clear() noexcept {
    // Clearing a vector keeps its capacity, so a recycled event still has the room reserved by the
    // constructor.
    _eventData.clear();
    _services.clear();
    _hasServices = false;
    _isExclusionList = false;
}

} // namespace Tarvo
