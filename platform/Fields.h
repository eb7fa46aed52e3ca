#pragma once
// The one description of a type's authored fields. Every component, data asset and record lists its fields
// once, in declaration order, in a VisitFields(FieldVisitor&) member:
//
//     void VisitFields(FieldVisitor& v) override {
//         Base::VisitFields(v);
//         Field(v, "stepsCount", stepsCount);
//         Field(v, "image", image);          // Ref<SpriteRenderer>: an object in the same document
//         Field(v, "sprite", sprite);        // std::shared_ptr<Sprite>: an asset by path
//         Field(v, "android", android);      // std::optional<Record>: absent, or null, when not there
//     }
//
// Visitors read JSON, write compact JSON and clone object trees; they see each field through one of the
// type-erased views below.

#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

class Object;
class Asset;
class FieldVisitor;
template <class T> class Ref;

// A nested plain record (an object with VisitFields of its own). An optional one (std::optional) may be
// absent: it then visits nothing and is written as null.
class RecordField {
public:
    virtual void VisitFields(FieldVisitor& visitor) = 0;
    [[nodiscard]] virtual bool IsOptional() const { return false; }
    [[nodiscard]] virtual bool IsPresent() const { return true; }
    // An optional record made present starts from its initial values; a record that is always there ignores
    // it.
    virtual void SetPresent(bool /*present*/) {}

protected:
    ~RecordField() = default;
};

// A resizable sequence; each element is visited with an empty name.
class ArrayField {
public:
    [[nodiscard]] virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void VisitElement(FieldVisitor& visitor, std::size_t index) = 0;

protected:
    ~ArrayField() = default;
};

// A reference to a scene object or component of the same tree.
class ObjectRefField {
public:
    [[nodiscard]] virtual Object* Get() const = 0;
    // False when the object is not of the field's type (the field is then left empty).
    virtual bool Set(Object* object) = 0;
    [[nodiscard]] virtual const std::type_info& Type() const = 0;

protected:
    ~ObjectRefField() = default;
};

// A reference to an asset, stored by its path.
class AssetRefField {
public:
    [[nodiscard]] virtual std::shared_ptr<Asset> Get() const = 0;
    virtual bool Set(std::shared_ptr<Asset> asset) = 0;
    [[nodiscard]] virtual const std::type_info& Type() const = 0;

protected:
    ~AssetRefField() = default;
};

// An enumeration, stored as its number; authored files may also give one of its names.
class EnumField {
public:
    [[nodiscard]] virtual std::int64_t Get() const = 0;
    virtual void Set(std::int64_t value) = 0;
    // Names by value, when the enumeration declares them (see EnumNames below); may be empty.
    [[nodiscard]] virtual std::span<const std::string_view> Names() const = 0;

protected:
    ~EnumField() = default;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, bool& value) = 0;
    virtual void Visit(std::string_view name, std::int32_t& value) = 0;
    virtual void Visit(std::string_view name, std::int64_t& value) = 0;
    virtual void Visit(std::string_view name, float& value) = 0;
    virtual void Visit(std::string_view name, double& value) = 0;
    virtual void Visit(std::string_view name, std::string& value) = 0;
    virtual void Visit(std::string_view name, Vector2& value) = 0;
    virtual void Visit(std::string_view name, Vector3& value) = 0;
    virtual void Visit(std::string_view name, Vector4& value) = 0;
    virtual void Visit(std::string_view name, Color& value) = 0;
    virtual void Visit(std::string_view name, Rect& value) = 0;
    virtual void Visit(std::string_view name, EnumField& value) = 0;
    virtual void Visit(std::string_view name, RecordField& value) = 0;
    virtual void Visit(std::string_view name, ArrayField& value) = 0;
    virtual void Visit(std::string_view name, ObjectRefField& value) = 0;
    virtual void Visit(std::string_view name, AssetRefField& value) = 0;
};

// Names of an enumeration's values, in value order from 0: specialise for enumerations that authored
// files name in words.
template <class E> struct EnumNames { static constexpr std::span<const std::string_view> names{}; };

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
};

template <class T> void Field(FieldVisitor& visitor, std::string_view name, T& value);

namespace Detail {

template <class E> class EnumAdapter final : public EnumField {
public:
    explicit EnumAdapter(E& value) : _value(value) {}
    std::int64_t Get() const override { return static_cast<std::int64_t>(_value); }
    void Set(std::int64_t value) override { _value = static_cast<E>(value); }
    std::span<const std::string_view> Names() const override { return EnumNames<E>::names; }

private:
    E& _value;
};

template <class T> class RecordAdapter final : public RecordField {
public:
    explicit RecordAdapter(T& value) : _value(value) {}
    void VisitFields(FieldVisitor& visitor) override { _value.VisitFields(visitor); }

private:
    T& _value;
};

template <class T> class OptionalRecordAdapter final : public RecordField {
public:
    explicit OptionalRecordAdapter(std::optional<T>& value) : _value(value) {}
    void VisitFields(FieldVisitor& visitor) override {
        if (_value) {
            _value->VisitFields(visitor);
        }
    }
    bool IsOptional() const override { return true; }
    bool IsPresent() const override { return _value.has_value(); }
    void SetPresent(bool present) override {
        if (!present) {
            _value.reset();
        } else if (!_value) {
            _value.emplace();
        }
    }

private:
    std::optional<T>& _value;
};

template <class T> class VectorAdapter final : public ArrayField {
public:
    explicit VectorAdapter(std::vector<T>& value) : _value(value) {}
    std::size_t Size() const override { return _value.size(); }
    void Resize(std::size_t size) override { _value.resize(size); }
    void VisitElement(FieldVisitor& visitor, std::size_t index) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool element = _value[index];
            Field(visitor, "", element);
            _value[index] = element;
        } else {
            Field(visitor, "", _value[index]);
        }
    }

private:
    std::vector<T>& _value;
};

template <class T> class RefAdapter final : public ObjectRefField {
public:
    explicit RefAdapter(Ref<T>& value) : _value(value) {}
    Object* Get() const override;
    bool Set(Object* object) override;
    const std::type_info& Type() const override { return typeid(T); }

private:
    Ref<T>& _value;
};

template <class T> class AssetAdapter final : public AssetRefField {
public:
    explicit AssetAdapter(std::shared_ptr<T>& value) : _value(value) {}
    std::shared_ptr<Asset> Get() const override { return _value; }
    bool Set(std::shared_ptr<Asset> asset) override {
        if (!asset) {
            _value.reset();
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        _value = typed;
        return typed != nullptr;
    }
    const std::type_info& Type() const override { return typeid(T); }

private:
    std::shared_ptr<T>& _value;
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

} // namespace Detail

template <class T> void Field(FieldVisitor& visitor, std::string_view name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        Detail::EnumAdapter<T> adapter(value);
        visitor.Visit(name, static_cast<EnumField&>(adapter));
    } else if constexpr (Detail::IsVector<T>::value) {
        Detail::VectorAdapter<typename T::value_type> adapter(value);
        visitor.Visit(name, static_cast<ArrayField&>(adapter));
    } else if constexpr (Detail::IsRef<T>::value) {
        Detail::RefAdapter<typename T::element_type> adapter(value);
        visitor.Visit(name, static_cast<ObjectRefField&>(adapter));
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        Detail::AssetAdapter<typename T::element_type> adapter(value);
        visitor.Visit(name, static_cast<AssetRefField&>(adapter));
    } else if constexpr (Detail::IsOptional<T>::value) {
        static_assert(HasVisitFields<typename T::value_type>, "only records can be optional fields");
        Detail::OptionalRecordAdapter<typename T::value_type> adapter(value);
        visitor.Visit(name, static_cast<RecordField&>(adapter));
    } else if constexpr (HasVisitFields<T>) {
        Detail::RecordAdapter<T> adapter(value);
        visitor.Visit(name, static_cast<RecordField&>(adapter));
    } else {
        visitor.Visit(name, value);
    }
}

} // namespace Platform
