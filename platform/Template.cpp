/*
 * Converts between live object trees and their JSON documents. Writing numbers the tree in one
 * pass and serialises it in a second, so that a reference can point at an object written later.
 * Building is split in the same spirit: Build creates inactive objects, records their ids and
 * queues their field nodes, and Finish or FinishInactive reads the queue once every id is known.
 * The queue holds pointers into the JSON, so the document passed to Build must stay alive and
 * unchanged until then. Mistakes in a document are counted and logged, and building goes on where
 * it can.
 */
#include "platform/Template.h"

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Console.h"
#include "platform/JsonWriter.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace Platform {

namespace {

// Ids share one string key space: the integer 7 and the string "7" both become the key 7 and count
// as the same id.
std::string IdKey(const Json& id) {
    return id.is_string() ? id.get<std::string>() : DumpCompact(id);
}

bool IsId(const Json& id) {
    return id.is_string() || id.is_number_integer() || id.is_number_unsigned();
}

std::string ComponentTypeName(const Component& component) {
    // The name in the registry is preferred, because CreateComponent looks types up there when the
    // document is read back. typeid on the reference gives the dynamic type, not Component.
    if (const std::string* name = TypeRegistry::ComponentName(typeid(component))) {
        return *name;
    }
    return component.TypeName();
}

} // namespace

std::shared_ptr<Template> Template::FromJson(Json document, const std::string& source) {
    const std::string type = document.value("type", std::string());
    // Any type other than "Scene", including a missing one, is held to the template form with a
    // "root" object.
    const bool ok = type == "Scene" ? document.contains("objects") && document["objects"].is_array()
                                    : document.contains("root") && document["root"].is_object();
    if (!ok) {
        Console::Error(source + (type == "Scene" ? ": a scene needs an \"objects\" array of object nodes"
                                                 : ": a template needs a \"root\" object node"));
        return nullptr;
    }
    for (const auto& [key, value] : document.items()) {
        // "generator" names the script that writes the file, for whoever would edit it by hand.
        if (key != "type" && key != "generator" && key != (type == "Scene" ? "objects" : "root")) {
            Console::Warning(source + ": unknown member '" + key + "' (ignored)");
        }
    }
    return std::make_shared<Template>(std::move(document));
}

// The pointers lead into _document and are valid as long as this template lives. When both members
// are present, "root" wins and "objects" is ignored.
std::vector<const Json*> Template::Roots() const {
    std::vector<const Json*> roots;
    if (_document.contains("root")) {
        roots.push_back(&_document["root"]);
    } else if (_document.contains("objects")) {
        for (const auto& node : _document["objects"]) {
            roots.push_back(&node);
        }
    }
    return roots;
}

// Ids follow a depth-first walk, each object before its components and those before its children.
// A root with one component and a child with one component gets 1 for the root, 2 for its
// component, 3 for the child and 4 for the child's component.
Json Template::Write(const SceneObject& root) {
    std::unordered_map<const Object*, int> ids;
    struct Number {
        static void Walk(const SceneObject& o, std::unordered_map<const Object*, int>& ids) {
            // The size is read before the insertion, so the first id is 1 and the numbers have no
            // gaps.
            ids.emplace(&o, static_cast<int>(ids.size()) + 1);
            for (const auto& c : o.Components()) {
                // Components and children that are no longer alive get no id, so a reference to
                // one is written as null.
                if (c->IsAlive()) {
                    ids.emplace(c.get(), static_cast<int>(ids.size()) + 1);
                }
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i) {
                if (o.Child(i)->IsAlive()) {
                    Walk(*o.Child(i), ids);
                }
            }
        }
    };
    Number::Walk(root, ids);
    JsonWriteContext context;
    context.objectId = [&ids](const Object* object) -> Json {
        auto it = ids.find(object);
        return it != ids.end() ? Json(it->second) : Json(nullptr);
    };
    struct Writer {
        static Json Node(const SceneObject& o, const std::unordered_map<const Object*, int>& ids,
                         const JsonWriteContext& context) {
            Json node = Json::object();
            node["name"] = o.Name();
            node["active"] = o.ActiveSelf();
            // at throws for an object without an id, so this walk must skip exactly what the
            // numbering walk skipped.
            node["id"] = ids.at(&o);
            Json components = Json::array();
            for (const auto& c : o.Components()) {
                if (!c->IsAlive()) {
                    continue;
                }
                Json component = Json::object();
                component["type"] = ComponentTypeName(*c);
                component["id"] = ids.at(c.get());
                component["enabled"] = c->Enabled();
                component["fields"] = ToJson(static_cast<Object&>(*c), context);
                components.push_back(std::move(component));
            }
            node["components"] = std::move(components);
            Json children = Json::array();
            for (std::size_t i = 0; i < o.ChildCount(); ++i) {
                if (o.Child(i)->IsAlive()) {
                    children.push_back(Node(*o.Child(i), ids, context));
                }
            }
            node["children"] = std::move(children);
            return node;
        }
    };
    Json document = Json::object();
    document["type"] = "Template";
    document["root"] = Writer::Node(root, ids, context);
    return document;
}

TemplateBuilder::TemplateBuilder(std::string source) : _source(std::move(source)) {
    _context.mode = JsonReadMode::Authored;
    // The lambda captures this, which is one reason the builder must not be copied. An id that was
    // not recorded resolves to null.
    _context.resolveObject = [this](const Json& id) -> Object* {
        auto it = _ids.find(IdKey(id));
        return it != _ids.end() ? it->second : nullptr;
    };
    _context.resolveAsset = [](const std::string& path, const std::type_info& type) {
        return Assets::Load(path, type, nullptr);
    };
}

TemplateBuilder::~TemplateBuilder() = default;

void TemplateBuilder::Error(const std::string& text) {
    // The counts live in the context that is also handed to ReadJson.
    ++_context.errors;
    Console::Error(_source + ": " + text);
}

void TemplateBuilder::Warning(const std::string& text) {
    ++_context.warnings;
    Console::Warning(_source + ": " + text);
}

// Ids are optional. On a duplicate, emplace leaves the map alone, so the first object keeps the id
// and the second is still built but cannot be referenced by it.
void TemplateBuilder::Remember(const Json& node, const std::string& path, Object* object) {
    if (!node.contains("id")) {
        return;
    }
    const Json& id = node["id"];
    if (!IsId(id)) {
        Error("the id of '" + path + "' must be a string or an integer");
        return;
    }
    if (!_ids.emplace(IdKey(id), object).second) {
        Error("the id '" + IdKey(id) + "' of '" + path + "' is used twice");
    }
}

// A root has an empty parent path, so its own name starts the paths used in messages. A failed
// root is not recorded, and Finish has nothing to do for it.
SceneObject* TemplateBuilder::Build(const Json& node, SceneObject* parent) {
    bool active = true;
    SceneObject* root = BuildNode(node, parent, "", active);
    if (root != nullptr) {
        _roots.push_back({root, active});
    }
    return root;
}

SceneObject* TemplateBuilder::BuildNode(const Json& node, SceneObject* parent, const std::string& parentPath,
                                        bool& active) {
    if (!node.is_object()) {
        Error("an object node must be a JSON object, found " + std::string(JsonKindName(node)) +
              (parentPath.empty() ? "" : " under '" + parentPath + "'"));
        return nullptr;
    }
    std::string name = "Object";
    if (node.contains("name")) {
        if (node["name"].is_string()) {
            name = node["name"].get<std::string>();
        } else {
            Error("the name of an object under '" + parentPath + "' must be a string");
        }
    }
    // The path is for messages and labels: a "Tile" under "Board" becomes "Board/Tile".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    active = true;
    if (node.contains("active")) {
        if (node["active"].is_boolean()) {
            active = node["active"].get<bool>();
        } else {
            Error("'active' of '" + path + "' must be true or false");
        }
    }

    if (node.contains("template")) {
        // An instance of another template, with its own ids; only its name, activity and id are set here.
        for (const auto& [key, value] : node.items()) {
            if (key != "template" && key != "name" && key != "active" && key != "id") {
                Warning("unknown member '" + key + "' of the template instance '" + path + "' (ignored)");
            }
        }
        if (!node["template"].is_string()) {
            Error("'template' of '" + path + "' must be an asset path");
            return nullptr;
        }
        auto nested = Assets::Load<Template>(node["template"].get<std::string>());
        // A scene document with several objects is refused here, since an instance stands for
        // exactly one object.
        if (!nested || nested->Roots().size() != 1) {
            Error("'" + path + "' is an instance of '" + node["template"].get<std::string>() +
                  "', which is not a loadable template");
            return nullptr;
        }
        // A template that contains itself would never end.
        static int depth = 0;
        // The counter is static because each level of nesting makes its own builder, so a member
        // could not see the levels above.
        if (depth >= 16) {
            Error("'" + path + "' nests templates more than 16 deep (does a template contain itself?)");
            return nullptr;
        }
        // Keeps the nested template loaded for as long as this builder lives.
        _nested.push_back(nested);
        // A separate builder gives the nested template its own id table, so an id 1 in both
        // documents does not clash. References from the outer document can reach the instance's
        // root through the id remembered below, but not the objects inside it.
        TemplateBuilder builder("Asset '" + nested->Path() + "'");
        ++depth;
        SceneObject* object = builder.Build(*nested->Roots().front(), parent);
        --depth;
        if (object == nullptr) {
            return nullptr;
        }
        // ReadFields is called instead of Finish, because the instance must stay inactive until
        // the outer tree is complete.
        builder.ReadFields();
        // The instance's own "active" takes precedence; without one, the nested root's setting is
        // passed up. The front root exists because Build returned an object.
        if (!node.contains("active")) {
            active = builder._roots.front().active;
        }
        // Without a name of its own the instance keeps the name of the template's root, not the
        // default "Object".
        if (node.contains("name") && node["name"].is_string()) {
            object->SetName(name);
        }
        _context.errors += builder.Errors();
        _context.warnings += builder.Warnings();
        Remember(node, path, object);
        return object;
    }

    for (const auto& [key, value] : node.items()) {
        if (key != "name" && key != "active" && key != "id" && key != "components" && key != "children") {
            Warning("unknown member '" + key + "' of the object '" + path + "' (ignored)");
        }
    }
    static const Json empty = Json::array();
    // Both branches are lvalues, so the reference binds to the document itself and no copy is
    // made. This matters because pointers to the elements are kept in _pending after this call
    // returns.
    const Json& components = node.contains("components") ? node["components"] : empty;
    const Json& children = node.contains("children") ? node["children"] : empty;
    if (!components.is_array()) {
        // A wrong kind is reported, but the object is still created, without the components or
        // children in question.
        Error("'components' of '" + path + "' must be an array");
    }
    if (!children.is_array()) {
        Error("'children' of '" + path + "' must be an array");
    }

    // Components first, as objects; the first may be the transform (of a derived kind, for UI objects).
    struct Made {
        std::unique_ptr<Component> component;
        const Json* node;
        std::string type;
    };
    std::vector<Made> made;
    std::unique_ptr<Transform> transform;
    const Json* transformNode = nullptr;
    if (components.is_array()) {
        for (const auto& c : components) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Error("a component of '" + path + "' must be an object with a \"type\" member");
                continue;
            }
            const auto type = c["type"].get<std::string>();
            for (const auto& [key, value] : c.items()) {
                if (key != "type" && key != "id" && key != "enabled" && key != "fields") {
                    Warning("unknown member '" + key + "' of the component " + type + " of '" + path +
                            "' (ignored)");
                }
            }
            auto component = TypeRegistry::CreateComponent(type);
            // One unknown type costs that component alone; the rest of the object is still built.
            if (!component) {
                Error("unknown component type '" + type + "' on '" + path + "'");
                continue;
            }
            if (dynamic_cast<Transform*>(component.get()) != nullptr) {
                // A component that failed above is not in made, so a transform that follows it
                // still counts as the first.
                if (transform || !made.empty()) {
                    Error("the transform " + type + " of '" + path +
                          "' must be its first and only transform");
                    continue;
                }
                // The dynamic_cast above proved the type, so ownership can move to the more
                // specific pointer.
                transform.reset(static_cast<Transform*>(component.release()));
                transformNode = &c;
                continue;
            }
            made.push_back({std::move(component), &c, type});
        }
    }

    // The object is created after the component loop because a transform from the document has to
    // be handed to Create.
    SceneObject* object = transform ? SceneObject::Create(name, parent, std::move(transform))
                                    : SceneObject::Create(name, parent);
    // This must come before components and children are attached, or their code could run on a
    // half-built tree with unread fields.
    object->SetActive(false);
    Remember(node, path, object);
    // Records the id, applies the enabled flag and queues the fields. They cannot be read yet,
    // since they may refer to objects further on in the document.
    auto addPending = [&](Component* component, const Json& c, const std::string& type) {
        if (c.contains("id")) {
            Remember(c, path + ":" + type, component);
        }
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                component->SetEnabled(c["enabled"].get<bool>());
            } else {
                Error("'enabled' of the component " + type + " of '" + path + "' must be true or false");
            }
        }
        if (c.contains("fields")) {
            _pending.push_back({component, &c["fields"], path});
        }
    };
    if (transformNode != nullptr) {
        // The transform is queued ahead of the object's other components, so its fields are read
        // first.
        addPending(&object->GetTransform(), *transformNode, (*transformNode)["type"].get<std::string>());
    }
    for (auto& m : made) {
        // Enabled is set before the component is attached, so that a disabled one never sees OnEnable.
        Component* raw = m.component.get();
        // A value that is not a boolean is passed over silently here, because addPending reports
        // it.
        if (m.node->contains("enabled") && (*m.node)["enabled"].is_boolean()) {
            raw->SetEnabled((*m.node)["enabled"].get<bool>());
        }
        // Ownership moves to the object, while raw stays usable for queueing the fields.
        object->AddComponent(std::move(m.component));
        addPending(raw, *m.node, m.type);
    }
    if (children.is_array()) {
        for (const auto& child : children) {
            bool childActive = true;
            // A child that fails is left out, and its siblings are still built.
            if (SceneObject* built = BuildNode(child, object, path, childActive)) {
                // Under an inactive root this only sets the flag.
                built->SetActive(childActive);
            }
        }
    }
    return object;
}

void TemplateBuilder::ReadFields() {
    for (const auto& p : _pending) {
        const std::string saved = _context.source;
        // Messages from ReadJson then name the object as well, for example: Asset 'Views/Board',
        // object 'Board/Tile'.
        _context.source = _source + ", object '" + p.label + "'";
        ReadJson(*p.fields, static_cast<Object&>(*p.component), _context, ComponentTypeName(*p.component));
        _context.source = saved;
    }
    // With the queue emptied, a second call does nothing. The ids stay, so nodes built later can
    // still refer to earlier objects.
    _pending.clear();
}

void TemplateBuilder::Finish() {
    // The fields of every root are read before the first one is activated, so code that runs on
    // activation finds the other trees filled in too.
    ReadFields();
    for (const auto& root : _roots) {
        // Liveness is tested just before each activation, because activating an earlier root can
        // run code that destroys a later one.
        if (root.active && root.object->IsAlive()) {
            root.object->SetActive(true);
        }
    }
    _roots.clear();
}

void TemplateBuilder::FinishInactive() {
    ReadFields();
    // The roots are forgotten, so a later Finish on this builder does not activate them.
    _roots.clear();
}

} // namespace Platform
