#pragma once
// Reads a JSON object into the authored fields of a record, component or data asset (see Fields.h).
//
// Two modes. Authored content (data assets, templates, scenes) is checked: a member that names no field is
// a warning naming the source and the field, a value of the wrong type is an error naming the source, the
// field and the expected type (the field keeps its value). Stored records (sessions) are read leniently,
// so that older and newer saves load: unknown members are ignored silently. In both modes a field missing
// from the text keeps the value it had, which for a new record is its initial value.

#include "platform/Fields.h"
#include "platform/Json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Platform {

enum class JsonReadMode { Authored, Stored };

struct JsonReadContext {
    JsonReadMode mode = JsonReadMode::Authored;
    // Who the text belongs to, at the start of every message: "Asset 'GameConfig'".
    std::string source;
    // A local id of the same document to its object; unset, references are left as they are.
    std::function<Object*(const Json& id)> resolveObject;
    // An asset path to the asset (null when it cannot be loaded; the store has said why); unset, asset
    // fields are left as they are.
    std::function<std::shared_ptr<Asset>(const std::string& path, const std::type_info& type)> resolveAsset;
    // Counted while reading.
    int errors = 0;
    int warnings = 0;
};

class JsonReader final : public FieldVisitor {
public:
    // Reads members of the object; path names the record in messages ("Desk", "chapters[0]").
    JsonReader(const Json& object, JsonReadContext& context, std::string path);

    // Warns about members no field asked for (authored mode only).
    void ReportUnknownMembers();

    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, std::int32_t& value) override;
    void Visit(std::string_view name, std::int64_t& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, double& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, Vector2& value) override;
    void Visit(std::string_view name, Vector3& value) override;
    void Visit(std::string_view name, Vector4& value) override;
    void Visit(std::string_view name, Color& value) override;
    void Visit(std::string_view name, Rect& value) override;
    void Visit(std::string_view name, EnumField& value) override;
    void Visit(std::string_view name, RecordField& value) override;
    void Visit(std::string_view name, ArrayField& value) override;
    void Visit(std::string_view name, ObjectRefField& value) override;
    void Visit(std::string_view name, AssetRefField& value) override;

private:
    const Json* Find(std::string_view name);
    [[nodiscard]] std::string PathOf(std::string_view name) const;
    void Fail(std::string_view name, std::string_view expected, const Json& found);
    void Error(const std::string& text);
    template <int N> bool ReadFloats(std::string_view name, const Json& json, float (&out)[N], int minimum);

    const Json& _object;
    JsonReadContext& _context;
    std::string _path;
    std::vector<bool> _used;
    // While an array element is visited (name ""), the element and its path.
    const Json* _element = nullptr;
    std::string _elementPath;
};

// Reads the object into the record. False when the text was not an object or a field had a wrong type
// (each logged; every other field is still read).
bool ReadFields(const Json& object, RecordField& record, JsonReadContext& context, std::string path = {});

template <HasVisitFields T>
bool ReadJson(const Json& object, T& value, JsonReadContext& context, std::string path = {}) {
    Detail::RecordAdapter<T> adapter(value);
    return ReadFields(object, adapter, context, std::move(path));
}

// A stored record from its text, leniently; source names it in messages about values of a wrong type. False
// (and value untouched) when the text is not valid JSON or not an object; error then holds the reason.
template <HasVisitFields T>
bool ReadStoredJson(std::string_view text, T& value, std::string source, std::string& error) {
    auto json = ParseJson(text, error);
    if (!json) {
        return false;
    }
    if (!json->is_object()) {
        error = "expected a JSON object, found " + std::string(JsonKindName(*json));
        return false;
    }
    JsonReadContext context;
    context.mode = JsonReadMode::Stored;
    context.source = std::move(source);
    ReadJson(*json, value, context);
    return true;
}

} // namespace Platform
