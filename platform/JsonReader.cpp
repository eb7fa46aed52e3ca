/*
 * Fills a record's fields from a parsed JSON object. ReadFields builds a reader over the object,
 * and the record then passes its fields to the Visit overloads, which look the member up with
 * Find, check its kind and store the value or log an error. A nested record gets a reader of its
 * own, while array elements go through the same reader under an empty name. The readers share one
 * context, so its counters cover the whole tree. ReportUnknownMembers has to run after the fields
 * were visited, because it depends on the marks that Find leaves.
 */
#include "platform/JsonReader.h"

#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/SceneObject.h"

#include <cmath>
#include <limits>

namespace Platform {

namespace {

// A number beyond a float's range would read as infinity, which a JSON text cannot hold, so a record
// read and written again would change.
bool IsFloat(const Json& json) {
    // The value is compared as a double, before any narrowing: 1e39 is refused, since the largest
    // float is about 3.4e38. Integers are converted and pass the same test.
    return json.is_number() && std::abs(json.get<double>()) <= std::numeric_limits<float>::max();
}

// Writes out only when the whole text is valid, so a failed parse leaves the caller's colour as it
// was. The accepted lengths, 7 and 9, include the leading '#'.
bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    // Alpha starts at 255, so a text with only three channels gives an opaque colour.
    unsigned channels[4] = {0, 0, 0, 255};
    // Each step takes the two digits after position i: seven characters give i = 0, 2, 4 and nine
    // also give 6, so the last index read is 8.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned value = 0;
        for (std::size_t k = 1; k <= 2; ++k) {
            char c = text[i + k];
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
            // The first digit is the high one: "8f" becomes 8 * 16 + 15 = 143, which is stored as
            // about 0.56.
            value = value * 16 + digit;
        }
        channels[i / 2] = value;
    }
    out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
    return true;
}

template <class I> bool ReadInteger(const Json& json, I& out) {
    if (json.is_number_integer() || json.is_number_unsigned()) {
        // is_number_integer is also true for unsigned values, so these are split off first. Read
        // as signed, a value above the 64-bit signed maximum would turn negative and could pass
        // the range check.
        if (json.is_number_unsigned()) {
            auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
                return false;
            }
            out = static_cast<I>(v);
            return true;
        }
        auto v = json.get<std::int64_t>();
        if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) {
            return false;
        }
        out = static_cast<I>(v);
        return true;
    }
    if (json.is_number_float()) {
        // Integral numbers written with a fraction ("3.0") are accepted.
        double v = json.get<double>();
        // For a 32-bit target, 2.5 fails the first test and 3e9 the last.
        if (std::trunc(v) != v || v < static_cast<double>(std::numeric_limits<I>::min()) ||
            v > static_cast<double>(std::numeric_limits<I>::max())) {
            return false;
        }
        out = static_cast<I>(v);
        return true;
    }
    return false;
}

// A string id appears in messages without JSON quotes, other ids as their JSON text.
std::string IdText(const Json& id) {
    return id.is_string() ? id.get<std::string>() : DumpCompact(id);
}

} // namespace

// Keeps references to the object and the context, so both must outlive the reader. There is one
// used flag per member, in iteration order, and none when the JSON is not an object.
JsonReader::JsonReader(const Json& object, JsonReadContext& context, std::string path)
    : _object(object), _context(context), _path(std::move(path)),
      _used(object.is_object() ? object.size() : 0) {}

// Returns null when the member is missing, which callers take as "leave the field alone". The
// member is marked as used before its value is checked, so one with a wrong type is reported as an
// error but not also as unknown.
const Json* JsonReader::Find(std::string_view name) {
    // During an array visit the empty name stands for the current element, which has no key and no
    // used flag.
    if (name.empty() && _element != nullptr) {
        return _element;
    }
    if (!_object.is_object()) {
        return nullptr;
    }
    std::size_t index = 0;
    for (auto it = _object.begin(); it != _object.end(); ++it, ++index) {
        if (it.key() == name) {
            _used[index] = true;
            return &it.value();
        }
    }
    return nullptr;
}

// With the path "Desk" the name "size" gives "Desk.size". At the top level, where the path is
// empty, the name stands alone without a dot.
std::string JsonReader::PathOf(std::string_view name) const {
    if (name.empty() && _element != nullptr) {
        return _elementPath;
    }
    return _path.empty() ? std::string(name) : _path + "." + std::string(name);
}

// Counts and logs but does not throw, so reading goes on with the next field. ReadFields later
// derives its result from the counter.
void JsonReader::Error(const std::string& text) {
    ++_context.errors;
    Console::Error(_context.source + ": " + text);
}

void JsonReader::Fail(std::string_view name, std::string_view expected, const Json& found) {
    Error("field '" + PathOf(name) + "' expects " + std::string(expected) + ", found " +
          std::string(JsonKindName(found)));
}

// Covers only this object's own members, since nested records report theirs through their own
// reader. These are warnings, so they do not make ReadFields return false.
void JsonReader::ReportUnknownMembers() {
    if (_context.mode != JsonReadMode::Authored || !_object.is_object()) {
        return;
    }
    // The index must follow the same iteration order as in Find, because the flags are stored by
    // position and not by key.
    std::size_t index = 0;
    for (auto it = _object.begin(); it != _object.end(); ++it, ++index) {
        if (!_used[index]) {
            ++_context.warnings;
            Console::Warning(_context.source + ": unknown field '" + PathOf(it.key()) + "' (ignored)");
        }
    }
}

// Nothing is converted: 0, 1 and "true" are errors here.
void JsonReader::Visit(std::string_view name, bool& value) {
    if (const Json* json = Find(name)) {
        if (json->is_boolean()) {
            value = json->get<bool>();
        } else {
            Fail(name, "true or false", *json);
        }
    }
}

void JsonReader::Visit(std::string_view name, std::int32_t& value) {
    if (const Json* json = Find(name)) {
        // The accepted range follows from the type of value, so the same helper serves both
        // integer widths.
        if (!ReadInteger(*json, value)) {
            Fail(name, "a 32-bit integer", *json);
        }
    }
}

void JsonReader::Visit(std::string_view name, std::int64_t& value) {
    if (const Json* json = Find(name)) {
        if (!ReadInteger(*json, value)) {
            Fail(name, "a 64-bit integer", *json);
        }
    }
}

void JsonReader::Visit(std::string_view name, float& value) {
    if (const Json* json = Find(name)) {
        if (IsFloat(*json)) {
            value = json->get<float>();
        } else {
            // Tells a number that is too large, such as 1e39, from a value that is no number at
            // all.
            Fail(name, json->is_number() ? "a number within a float's range" : "a number", *json);
        }
    }
}

void JsonReader::Visit(std::string_view name, double& value) {
    if (const Json* json = Find(name)) {
        if (json->is_number()) {
            value = json->get<double>();
        } else {
            Fail(name, "a number", *json);
        }
    }
}

void JsonReader::Visit(std::string_view name, std::string& value) {
    if (const Json* json = Find(name)) {
        if (json->is_string()) {
            value = json->get<std::string>();
        } else {
            Fail(name, "a string", *json);
        }
    }
}

// Checks the length and all entries before it writes any, so an array with one bad entry changes
// nothing. Entries of out beyond the array's length keep what the caller put there, which is how a
// default for an omitted tail works.
template <int N>
bool JsonReader::ReadFloats(std::string_view name, const Json& json, float (&out)[N], int minimum) {
    bool ok = json.is_array() && static_cast<int>(json.size()) >= minimum && json.size() <= N;
    for (std::size_t i = 0; ok && i < json.size(); ++i) {
        ok = IsFloat(json[i]);
    }
    if (!ok) {
        std::string expected =
            minimum == N ? "an array of " + std::to_string(N) + " numbers"
                         : "an array of " + std::to_string(minimum) + " to " + std::to_string(N) + " numbers";
        Fail(name, expected, json);
        return false;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        out[i] = json[i].get<float>();
    }
    return true;
}

void JsonReader::Visit(std::string_view name, Vector2& value) {
    if (const Json* json = Find(name)) {
        float v[2] = {value.x, value.y};
        if (ReadFloats(name, *json, v, 2)) {
            value = {v[0], v[1]};
        }
    }
}

void JsonReader::Visit(std::string_view name, Vector3& value) {
    if (const Json* json = Find(name)) {
        float v[3] = {value.x, value.y, value.z};
        if (ReadFloats(name, *json, v, 3)) {
            value = {v[0], v[1], v[2]};
        }
    }
}

void JsonReader::Visit(std::string_view name, Vector4& value) {
    if (const Json* json = Find(name)) {
        float v[4] = {value.x, value.y, value.z, value.w};
        if (ReadFloats(name, *json, v, 4)) {
            value = {v[0], v[1], v[2], v[3]};
        }
    }
}

// Takes either a hex string or an array of three or four numbers.
void JsonReader::Visit(std::string_view name, Color& value) {
    if (const Json* json = Find(name)) {
        if (json->is_string()) {
            // The kind is right and only the content is wrong, so the message quotes the text
            // instead of going through Fail.
            if (!ParseHexColor(json->get<std::string>(), value)) {
                Error("field '" + PathOf(name) + "' expects a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" +
                      json->get<std::string>() + "\"");
            }
            return;
        }
        // An opaque colour may leave out its alpha.
        float v[4] = {value.r, value.g, value.b, 1.0f};
        // [1, 0.5, 0] sets alpha to the 1.0 placed in v, whatever alpha the field had before.
        if (ReadFloats(name, *json, v, 3)) {
            value = {v[0], v[1], v[2], v[3]};
        }
    }
}

void JsonReader::Visit(std::string_view name, Rect& value) {
    if (const Json* json = Find(name)) {
        float v[4] = {value.x, value.y, value.width, value.height};
        if (ReadFloats(name, *json, v, 4)) {
            value = {v[0], v[1], v[2], v[3]};
        }
    }
}

// Accepts a name or an integer. A name is stored as its position in Names(), so the order of that
// list decides the number.
void JsonReader::Visit(std::string_view name, EnumField& value) {
    const Json* json = Find(name);
    if (json == nullptr) {
        return;
    }
    auto names = value.Names();
    // An enum without names lets a string fall through to ReadInteger, which refuses it, and the
    // error then asks for an integer.
    if (json->is_string() && !names.empty()) {
        const auto text = json->get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                value.Set(static_cast<std::int64_t>(i));
                return;
            }
        }
        std::string list;
        for (auto n : names) {
            list += (list.empty() ? "" : ", ") + std::string(n);
        }
        Error("field '" + PathOf(name) + "' expects one of " + list + ", found \"" + text + "\"");
        return;
    }
    std::int64_t number = 0;
    if (ReadInteger(*json, number)) {
        value.Set(number);
    } else {
        Fail(name, names.empty() ? "an integer" : "an integer or a name", *json);
    }
}

void JsonReader::Visit(std::string_view name, RecordField& value) {
    const Json* json = Find(name);
    if (json == nullptr) {
        return;
    }
    // Null means "absent" only for an optional record. For others it fails the object check below.
    if (json->is_null() && value.IsOptional()) {
        value.SetPresent(false);
        return;
    }
    if (!json->is_object()) {
        Fail(name, value.IsOptional() ? "an object or null" : "an object", *json);
        return;
    }
    value.SetPresent(true);
    // A separate reader brings its own used flags and no current element, so an empty name inside
    // the record cannot pick up an element of the array around it. Errors still go to the shared
    // context.
    JsonReader nested(*json, _context, PathOf(name));
    value.VisitFields(nested);
    nested.ReportUnknownMembers();
}

// Makes the field as long as the JSON array, then visits the elements with this reader pointed at
// one element at a time. A bad element is reported and the rest are still read.
void JsonReader::Visit(std::string_view name, ArrayField& value) {
    const Json* json = Find(name);
    if (json == nullptr) {
        return;
    }
    if (!json->is_array()) {
        Fail(name, "an array", *json);
        return;
    }
    // Must be taken before the element state changes: for an array inside an array the name is
    // empty, and PathOf then answers from _elementPath, which is moved away below.
    const std::string path = PathOf(name);
    const Json* outerElement = _element;
    std::string outerPath = std::move(_elementPath);
    value.Resize(json->size());
    for (std::size_t i = 0; i < json->size(); ++i) {
        _element = &(*json)[i];
        // Element 2 of "chapters" becomes "chapters[2]", and an array inside it continues with
        // "chapters[2][0]".
        _elementPath = path + "[" + std::to_string(i) + "]";
        value.VisitElement(*this, i);
    }
    // Puts back the state of the enclosing array, or none at the outermost level. Otherwise a
    // later lookup with an empty name would still find the last element.
    _element = outerElement;
    _elementPath = std::move(outerPath);
}

void JsonReader::Visit(std::string_view name, ObjectRefField& value) {
    const Json* json = Find(name);
    // Find runs before the resolver is checked, so the member counts as known even when references
    // are not being resolved.
    if (json == nullptr || !_context.resolveObject) {
        return;
    }
    if (json->is_null()) {
        value.Set(nullptr);
        return;
    }
    // Ids are strings or integers, so a number written as 3.0 is refused.
    if (!json->is_string() && !json->is_number_integer() && !json->is_number_unsigned()) {
        Fail(name, "a local id or null", *json);
        return;
    }
    Object* target = _context.resolveObject(*json);
    if (target == nullptr) {
        Error("field '" + PathOf(name) + "' refers to the unknown local id '" + IdText(*json) + "'");
        return;
    }
    // Set reports whether the field took the object, which decides if the components are tried
    // next.
    if (value.Set(target)) {
        return;
    }
    // An object's id also stands for the component of the wanted type on it.
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        // The first component that the field accepts wins, in the order of Components().
        for (const auto& component : object->Components()) {
            if (value.Set(component.get())) {
                return;
            }
        }
    }
    // Here the field is cleared, unlike after an unknown id, which leaves it as it was.
    value.Set(nullptr);
    Error("field '" + PathOf(name) + "' refers to '" + IdText(*json) + "', which is not a " +
          SimpleTypeName(value.Type()));
}

void JsonReader::Visit(std::string_view name, AssetRefField& value) {
    const Json* json = Find(name);
    if (json == nullptr || !_context.resolveAsset) {
        return;
    }
    if (json->is_null()) {
        value.Set(nullptr);
        return;
    }
    if (!json->is_string()) {
        Fail(name, "an asset path or null", *json);
        return;
    }
    const auto path = json->get<std::string>();
    // The wanted type goes to the resolver as well, and Set still checks the result below, so a
    // failed load and a wrong type get different messages.
    auto asset = _context.resolveAsset(path, value.Type());
    if (!asset) {
        Error("field '" + PathOf(name) + "' refers to the asset '" + path + "', which could not be loaded");
        return;
    }
    if (!value.Set(asset)) {
        Error("field '" + PathOf(name) + "' refers to the asset '" + path + "', which is not a " +
              SimpleTypeName(value.Type()));
    }
}

bool ReadFields(const Json& object, RecordField& record, JsonReadContext& context, std::string path) {
    // Comparing with the count at the start lets one context serve several records: earlier errors
    // do not make this one fail.
    const int errorsBefore = context.errors;
    if (!object.is_object()) {
        // No reader exists yet, so the error is counted and logged directly.
        ++context.errors;
        Console::Error(context.source + ": " + (path.empty() ? std::string("the fields") : "'" + path + "'") +
                       " must be a JSON object, found " + std::string(JsonKindName(object)));
        return false;
    }
    JsonReader reader(object, context, std::move(path));
    record.VisitFields(reader);
    reader.ReportUnknownMembers();
    return context.errors == errorsBefore;
}

} // namespace Platform
