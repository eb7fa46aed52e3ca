/*
 * Turns a record into JSON, as the counterpart of the reader. WriteFields creates an object and a
 * writer bound to it, and the record passes its fields to the Visit overloads, which hand their
 * values to Put. Nested records call WriteFields again, and arrays use a second writer bound to a
 * JSON array. What cannot be expressed, such as an absent record or an unnamed reference, becomes
 * null.
 */
#include "platform/JsonWriter.h"

#include "platform/Asset.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace Platform {

Json JsonWriter::FloatValue(float value) {
    if (!std::isfinite(value)) {
        return nullptr; // JSON has no infinities or NaN
    }
    char text[40];
    // One byte of the buffer is held back for the terminator that strtod needs.
    char* end = FormatNumber(text, text + sizeof(text) - 1, value);
    *end = '\0';
    // Widening 0.1f directly would give 0.10000000149011612, while parsing its short text gives
    // the double 0.1.
    return std::strtod(text, nullptr);
}

// The target decides the form: an array appends and ignores the name, an object stores under it.
void JsonWriter::Put(std::string_view name, Json value) {
    if (_out.is_array()) {
        _out.push_back(std::move(value));
    } else {
        _out[std::string(name)] = std::move(value);
    }
}

void JsonWriter::Visit(std::string_view name, float& value) {
    Put(name, FloatValue(value));
}

void JsonWriter::Visit(std::string_view name, double& value) {
    // Infinity and NaN become null, as for floats, but a double needs no detour through text.
    Put(name, std::isfinite(value) ? Json(value) : Json(nullptr));
}

void JsonWriter::Visit(std::string_view name, Vector2& value) {
    Put(name, Json::array({FloatValue(value.x), FloatValue(value.y)}));
}

void JsonWriter::Visit(std::string_view name, Vector3& value) {
    Put(name, Json::array({FloatValue(value.x), FloatValue(value.y), FloatValue(value.z)}));
}

void JsonWriter::Visit(std::string_view name, Vector4& value) {
    Put(name,
        Json::array({FloatValue(value.x), FloatValue(value.y), FloatValue(value.z), FloatValue(value.w)}));
}

void JsonWriter::Visit(std::string_view name, Color& value) {
    Put(name,
        Json::array({FloatValue(value.r), FloatValue(value.g), FloatValue(value.b), FloatValue(value.a)}));
}

void JsonWriter::Visit(std::string_view name, Rect& value) {
    Put(name, Json::array({FloatValue(value.x), FloatValue(value.y), FloatValue(value.width),
                           FloatValue(value.height)}));
}

void JsonWriter::Visit(std::string_view name, RecordField& value) {
    if (!value.IsPresent()) {
        Put(name, Json(nullptr));
        return;
    }
    Put(name, WriteFields(value, _context));
}

void JsonWriter::Visit(std::string_view name, ArrayField& value) {
    Json array = Json::array();
    // Bound to the array, so the elements' Put calls append in index order. It is moved into place
    // only once filled.
    JsonWriter elements(array, _context);
    for (std::size_t i = 0; i < value.Size(); ++i) {
        value.VisitElement(elements, i);
    }
    Put(name, std::move(array));
}

void JsonWriter::Visit(std::string_view name, ObjectRefField& value) {
    const Object* object = value.Get();
    Put(name, object != nullptr && _context.objectId ? _context.objectId(object) : Json(nullptr));
}

void JsonWriter::Visit(std::string_view name, AssetRefField& value) {
    auto asset = value.Get();
    // An asset without a path could not be found again when read, so it is written as null.
    Put(name, asset && !asset->Path().empty() ? Json(asset->Path()) : Json(nullptr));
}

Json WriteFields(RecordField& record, const JsonWriteContext& context) {
    Json object = Json::object();
    JsonWriter writer(object, context);
    record.VisitFields(writer);
    return object;
}

} // namespace Platform
