#pragma once
// Writes the authored fields of a record as JSON, one member per field in declaration order. Stored
// records use the compact text (no white space between tokens); templates written from live objects name
// references by local id.

#include "platform/Fields.h"
#include "platform/Json.h"

#include <functional>
#include <string>

namespace Platform {

struct JsonWriteContext {
    // The local id of a referenced object; unset, or returning null, writes null.
    std::function<Json(const Object* object)> objectId;
};

class JsonWriter final : public FieldVisitor {
public:
    JsonWriter(Json& out, const JsonWriteContext& context) : _out(out), _context(context) {}

    void Visit(std::string_view name, bool& value) override { Put(name, value); }
    void Visit(std::string_view name, std::int32_t& value) override { Put(name, value); }
    void Visit(std::string_view name, std::int64_t& value) override { Put(name, value); }
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, double& value) override;
    void Visit(std::string_view name, std::string& value) override { Put(name, value); }
    void Visit(std::string_view name, Vector2& value) override;
    void Visit(std::string_view name, Vector3& value) override;
    void Visit(std::string_view name, Vector4& value) override;
    void Visit(std::string_view name, Color& value) override;
    void Visit(std::string_view name, Rect& value) override;
    void Visit(std::string_view name, EnumField& value) override { Put(name, value.Get()); }
    void Visit(std::string_view name, RecordField& value) override;
    void Visit(std::string_view name, ArrayField& value) override;
    void Visit(std::string_view name, ObjectRefField& value) override;
    void Visit(std::string_view name, AssetRefField& value) override;

    // A float as the shortest decimal that reads back as the same float (0.1f is written 0.1).
    [[nodiscard]] static Json FloatValue(float value);

private:
    void Put(std::string_view name, Json value);

    Json& _out;
    const JsonWriteContext& _context;
};

[[nodiscard]] Json WriteFields(RecordField& record, const JsonWriteContext& context = {});

template <HasVisitFields T> [[nodiscard]] Json ToJson(T& value, const JsonWriteContext& context = {}) {
    Detail::RecordAdapter<T> adapter(value);
    return WriteFields(adapter, context);
}

// The compact text of a record: {"a":1,"b":[true,false]}.
template <HasVisitFields T> [[nodiscard]] std::string WriteJson(T& value) {
    return DumpCompact(ToJson(value));
}

} // namespace Platform
