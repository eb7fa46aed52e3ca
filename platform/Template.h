#pragma once
// A template (or a scene): a JSON document describing a tree of scene objects with their components and
// field values (format in docs/asset-format.md). Instantiating it builds the tree inactive, sets every
// field, then activates it, so that Awake and OnEnable see a complete tree; cloning a live object
// (Instantiate.h) gives the same result.

#include "platform/Asset.h"
#include "platform/Json.h"
#include "platform/JsonReader.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class SceneObject;
class Component;

class Template final : public Asset {
public:
    explicit Template(Json document) : _document(std::move(document)) {}

    // From a parsed document of type "Template" (one "root" object) or "Scene" ("objects", a list of root
    // objects). Null, with an error line naming the source, when the document has neither.
    static std::shared_ptr<Template> FromJson(Json document, const std::string& source);

    [[nodiscard]] const Json& Document() const noexcept { return _document; }
    // The root object nodes: one for a template, any number for a scene.
    [[nodiscard]] std::vector<const Json*> Roots() const;

    // The document of a live tree: ids are given to every object and component in tree order, references
    // to objects outside the tree are written as null.
    [[nodiscard]] static Json Write(const SceneObject& root);

private:
    Json _document;
};

// Builds object trees from template nodes. Roots are built inactive and their fields are read when
// Finish is called; only then are they activated, in the order they were built.
class TemplateBuilder {
public:
    // source names the document in messages: "Asset 'Views/Board'".
    explicit TemplateBuilder(std::string source);
    TemplateBuilder(const TemplateBuilder&) = delete;
    TemplateBuilder& operator=(const TemplateBuilder&) = delete;
    ~TemplateBuilder();

    // A root object node under the parent (the active scene's root when null); null, with an error line,
    // when the node is not an object node.
    SceneObject* Build(const Json& node, SceneObject* parent);
    // Reads every field, then activates the roots as their nodes say.
    void Finish();
    // Reads every field and leaves the roots inactive, whatever their nodes say: nothing of the trees runs
    // until they are activated.
    void FinishInactive();

    [[nodiscard]] int Errors() const noexcept { return _context.errors; }
    [[nodiscard]] int Warnings() const noexcept { return _context.warnings; }

private:
    struct Pending {
        Component* component;
        const Json* fields;
        std::string label;
    };
    struct Root {
        SceneObject* object;
        bool active;
    };
    // Leaves the object inactive; active receives what the node asks for.
    SceneObject* BuildNode(const Json& node, SceneObject* parent, const std::string& parentPath,
                           bool& active);
    void ReadFields();
    void Remember(const Json& node, const std::string& path, Object* object);
    void Error(const std::string& text);
    void Warning(const std::string& text);

    std::string _source;
    JsonReadContext _context;
    std::unordered_map<std::string, Object*> _ids;
    std::vector<Pending> _pending;
    std::vector<Root> _roots;
    std::vector<std::shared_ptr<Template>> _nested;
};

} // namespace Platform
