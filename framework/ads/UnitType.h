#pragma once
// The key under which networks file their units and the mediator files units and display processors: the
// identity of one of the unit interfaces, printable by the interface's full name.

#include <cstddef>
#include <functional>
#include <string_view>
#include <typeindex>

namespace Tarvo::Ads {

class UnitType {
public:
    // T is a unit interface that declares its full name as `static constexpr std::string_view FullName`.
    template <class T> [[nodiscard]] static UnitType Of() noexcept {
        return UnitType(typeid(T), T::FullName);
    }

    [[nodiscard]] std::string_view FullName() const noexcept { return _fullName; }
    [[nodiscard]] std::type_index Index() const noexcept { return _index; }
    template <class T> [[nodiscard]] bool Is() const noexcept { return _index == std::type_index(typeid(T)); }

    bool operator==(const UnitType& other) const noexcept { return _index == other._index; }

private:
    UnitType(const std::type_info& type, std::string_view fullName) : _index(type), _fullName(fullName) {}

    std::type_index _index;
    std::string_view _fullName;
};

} // namespace Tarvo::Ads
