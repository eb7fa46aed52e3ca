#pragma once
// An analytics event: a small dictionary of named values with a mandatory name and up to three subtypes
// that prefix it (ST1_ST2_ST3_name). Events come from a pool: Create takes one, sending delivers it to the
// providers and returns it. An event that is not sent by the end of its frame is sent then.
//
//     AnalyticsEvent::Create("game", level.ToString(), "moves", "out").Parameter("steps", 4);

#include "framework/core/IPoolEntity.h"
#include "platform/sdk/Analytics.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo {

class AnalyticsEvent final : public Implementation::IPoolEntity {
public:
    static constexpr const char* EVENT_NAME_KEY = "name";
    static constexpr const char* ST1_NAME_KEY = "ST1";
    static constexpr const char* ST2_NAME_KEY = "ST2";
    static constexpr const char* ST3_NAME_KEY = "ST3";
    using Value = Platform::AnalyticsValue;

    AnalyticsEvent();

    // Fail (after an error line) when the name is empty.
    static AnalyticsEvent& Create(std::string_view eventName);
    static AnalyticsEvent& Create(std::string_view st1, std::string_view eventName);
    static AnalyticsEvent& Create(std::string_view st1, std::string_view st2, std::string_view eventName);
    static AnalyticsEvent& Create(std::string_view st1, std::string_view st2, std::string_view st3,
                                  std::string_view eventName);

    // A missing (null) or empty string is an error line, and the parameter is not added.
    AnalyticsEvent& Parameter(std::string_view name, bool value);
    AnalyticsEvent& Parameter(std::string_view name, std::int32_t value);
    AnalyticsEvent& Parameter(std::string_view name, float value);
    AnalyticsEvent& Parameter(std::string_view name, std::int64_t value);
    AnalyticsEvent& Parameter(std::string_view name, double value);
    AnalyticsEvent& Parameter(std::string_view name, std::string_view value);
    AnalyticsEvent& Parameter(std::string_view name, const char* value);

    // To every registered provider.
    void Send();
    // To the named providers only.
    void SendOnly(std::span<const std::string_view> analytics);
    // To every provider but the named ones.
    void SendWithout(std::span<const std::string_view> analytics);

    [[nodiscard]] std::string_view EventName() const { return GetStringValue(EVENT_NAME_KEY); }
    [[nodiscard]] std::string_view ST1() const { return GetStringValue(ST1_NAME_KEY); }
    [[nodiscard]] std::string_view ST2() const { return GetStringValue(ST2_NAME_KEY); }
    [[nodiscard]] std::string_view ST3() const { return GetStringValue(ST3_NAME_KEY); }
    void SetST1(std::string_view value) { Store(ST1_NAME_KEY, Value(std::string(value))); }
    void SetST2(std::string_view value) { Store(ST2_NAME_KEY, Value(std::string(value))); }
    void SetST3(std::string_view value) { Store(ST3_NAME_KEY, Value(std::string(value))); }

    // ST1_ST2_ST3_name, leaving out the subtypes that are not set.
    [[nodiscard]] std::string GetFullEventName() const;

    // In insertion order; the name and subtypes included.
    [[nodiscard]] std::span<const Platform::AnalyticsField> EventData() const noexcept { return _eventData; }
    // The provider names of the next send; null means every provider.
    [[nodiscard]] const std::vector<std::string>* Services() const noexcept {
        return _hasServices ? &_services : nullptr;
    }
    [[nodiscard]] bool IsExclusionList() const noexcept { return _isExclusionList; }

    // Forgets the provider list and every value.
    void Clear() noexcept;

    // The pool's mark: a recycled event starts with no values and no provider filter.
    [[nodiscard]] int Id() const override { return _id; }
    void SetId(int id) override { _id = id; }
    [[nodiscard]] Implementation::IPoolContainer* Owner() const override { return _owner; }
    void SetOwner(Implementation::IPoolContainer* owner) override { _owner = owner; }
    void Reset() override { Clear(); }

private:
    [[nodiscard]] std::string_view GetStringValue(std::string_view key) const;
    AnalyticsEvent& AddEventData(std::string_view name, Value value);
    void Store(std::string_view key, Value value);
    static void AssertNameValid(std::string_view eventName);
    void SetServices(std::span<const std::string_view> analytics, bool exclusion);

    std::vector<Platform::AnalyticsField> _eventData;
    std::vector<std::string> _services;
    bool _hasServices = false;
    bool _isExclusionList = false;
    int _id = 0;
    Implementation::IPoolContainer* _owner = nullptr;
};

} // namespace Tarvo
