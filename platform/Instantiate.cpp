/*
 * Copies object trees and builds trees from templates. A live tree is copied in two passes:
 * Cloner::Node creates inactive objects with their components and notes which copy stands for
 * which original, then CopyAll moves the field values across with CopyFields. That function
 * records the source's fields on a tape and plays them onto the target, passing object references
 * through a remap. CloneTree runs the passes in this order and sets the root's active flag last.
 * Templates go through TemplateBuilder instead.
 */
#include "platform/Instantiate.h"

#include "platform/Asset.h"
#include "platform/Console.h"
#include "platform/Template.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

#include <unordered_map>
#include <variant>
#include <vector>

namespace Platform {

namespace {

// Field values of one object in visiting order; played back onto an object of the same type.
struct ArraySize {
    // A type of its own, so that playback cannot take an integer field for an array length.
    std::size_t size;
};
using TapeValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, Vector2, Vector3,
                               Vector4, Color, Rect, ArraySize, Object*, std::shared_ptr<Asset>>;

class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<TapeValue>& tape) : _tape(tape) {}
    void Visit(std::string_view, bool& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, std::int32_t& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, std::int64_t& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, float& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, double& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, std::string& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, Vector2& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, Vector3& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, Vector4& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, Color& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, Rect& v) override { _tape.emplace_back(v); }
    void Visit(std::string_view, EnumField& v) override { _tape.emplace_back(v.Get()); }
    void Visit(std::string_view, RecordField& v) override {
        // The flag goes on the tape for optional records only; Player makes the same test, so both
        // sides agree on what the next entry is.
        if (v.IsOptional()) {
            _tape.emplace_back(v.IsPresent());
        }
        v.VisitFields(*this);
    }
    void Visit(std::string_view, ArrayField& v) override {
        // The length comes before the elements: an array of three integers takes four entries.
        _tape.emplace_back(ArraySize{v.Size()});
        for (std::size_t i = 0; i < v.Size(); ++i) {
            v.VisitElement(*this, i);
        }
    }
    void Visit(std::string_view, ObjectRefField& v) override { _tape.emplace_back(v.Get()); }
    void Visit(std::string_view, AssetRefField& v) override { _tape.emplace_back(v.Get()); }

private:
    std::vector<TapeValue>& _tape;
};

class Player final : public FieldVisitor {
public:
    Player(const std::vector<TapeValue>& tape, const std::function<Object*(Object*)>& remap)
        : _tape(tape), _remap(remap) {}
    void Visit(std::string_view, bool& v) override { Take(v); }
    void Visit(std::string_view, std::int32_t& v) override { Take(v); }
    void Visit(std::string_view, std::int64_t& v) override { Take(v); }
    void Visit(std::string_view, float& v) override { Take(v); }
    void Visit(std::string_view, double& v) override { Take(v); }
    void Visit(std::string_view, std::string& v) override { Take(v); }
    void Visit(std::string_view, Vector2& v) override { Take(v); }
    void Visit(std::string_view, Vector3& v) override { Take(v); }
    void Visit(std::string_view, Vector4& v) override { Take(v); }
    void Visit(std::string_view, Color& v) override { Take(v); }
    void Visit(std::string_view, Rect& v) override { Take(v); }
    void Visit(std::string_view, EnumField& v) override {
        if (const auto* value = Next<std::int64_t>()) {
            v.Set(*value);
        }
    }
    void Visit(std::string_view, RecordField& v) override {
        if (v.IsOptional()) {
            const bool* present = Next<bool>();
            if (present == nullptr) {
                return;
            }
            v.SetPresent(*present);
        }
        v.VisitFields(*this);
    }
    void Visit(std::string_view, ArrayField& v) override {
        const auto* size = Next<ArraySize>();
        if (size == nullptr) {
            return;
        }
        // Resized first, so that each index visited below exists in the target; the loop ends
        // early once the tape stops matching.
        v.Resize(size->size);
        for (std::size_t i = 0; i < size->size && !_broken; ++i) {
            v.VisitElement(*this, i);
        }
    }
    void Visit(std::string_view, ObjectRefField& v) override {
        if (const auto* value = Next<Object*>()) {
            // A null reference stays null without asking remap. Where the field refuses the
            // remapped object, it is cleared rather than left with its former value.
            Object* target = *value != nullptr ? _remap(*value) : nullptr;
            if (!v.Set(target)) {
                v.Set(nullptr);
            }
        }
    }
    void Visit(std::string_view, AssetRefField& v) override {
        if (const auto* value = Next<std::shared_ptr<Asset>>()) {
            v.Set(*value);
        }
    }

private:
    // Hands out the next entry if it holds a T. A wrong type or the end of the tape sets _broken,
    // after which each further call gives null: the remaining fields keep the target's values,
    // while those already played stay changed.
    template <class T> const T* Next() {
        if (_broken || _next >= _tape.size()) {
            _broken = true;
            return nullptr;
        }
        const T* value = std::get_if<T>(&_tape[_next++]);
        // Objects of the same type visit the same fields; anything else stops the copy.
        _broken = value == nullptr;
        return value;
    }
    template <class T> void Take(T& v) {
        if (const T* value = Next<T>()) {
            v = *value;
        }
    }
    const std::vector<TapeValue>& _tape;
    const std::function<Object*(Object*)>& _remap;
    std::size_t _next = 0;
    bool _broken = false;
};

// Walks up to the root and puts each parent's name in front, giving for example
// "Menu/Panel/Button" for messages.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) {
        path = p->Name() + "/" + path;
    }
    return path;
}

// Gives a transform of the original's type; its values come later, from CopyAll. Falls back to a
// plain Transform, and reports that only if the original is of a derived type, whose extra fields
// and behaviour the copy then lacks.
std::unique_ptr<Transform> CloneTransform(const Transform& original) {
    auto made = TypeRegistry::CreateComponentLike(original);
    if (made && dynamic_cast<Transform*>(made.get()) != nullptr) {
        // The type is checked before release() gives up ownership, so a component of another kind
        // is still freed by made.
        return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
    }
    if (typeid(original) != typeid(Transform)) {
        Console::Error("Cannot copy the transform " + SimpleTypeName(typeid(original)) + " of '" +
                       PathOf(original.GetSceneObject()) +
                       "': its type is not registered; it gets a Transform");
    }
    return std::make_unique<Transform>();
}

struct Cloner {
    // Maps originals to copies: objects, transforms and components. Node fills it; the remap in
    // CopyAll and InstantiateComponent look things up in it.
    std::unordered_map<const Object*, Object*> counterpart;
    std::vector<std::pair<Component*, Component*>> pairs;

    SceneObject* Node(const SceneObject& original, SceneObject* parent) {
        SceneObject* copy =
            SceneObject::Create(original.Name(), parent, CloneTransform(original.GetTransform()));
        // Comes before components are added, so that none of them joins an active object.
        copy->SetActive(false);
        counterpart[&original] = copy;
        counterpart[&original.GetTransform()] = &copy->GetTransform();
        pairs.emplace_back(&original.GetTransform(), &copy->GetTransform());
        for (const auto& component : original.Components()) {
            // The copy received its transform on creation, so adding it here would give the object
            // a second one.
            if (component.get() == &original.GetTransform() || !component->IsAlive()) {
                continue;
            }
            auto made = TypeRegistry::CreateComponentLike(*component);
            if (!made) {
                Console::Error("Cannot copy the component " + component->TypeName() + " of '" +
                               PathOf(original) + "': its type is not registered");
                continue;
            }
            made->SetEnabled(component->Enabled());
            Component* raw = copy->AddComponent(std::move(made));
            counterpart[component.get()] = raw;
            pairs.emplace_back(component.get(), raw);
        }
        for (std::size_t i = 0; i < original.ChildCount(); ++i) {
            const SceneObject& child = *original.Child(i);
            if (child.IsAlive()) {
                // A child gets its own flag at once, while the root of the copy above it is still
                // inactive.
                Node(child, copy)->SetActive(child.ActiveSelf());
            }
        }
        return copy;
    }

    // Needs the whole tree built: a field of the first child may refer to the second, whose
    // counterpart Node adds later. An object without a counterpart, such as one outside the tree,
    // is returned as it is.
    void CopyAll() {
        std::function<Object*(Object*)> remap = [this](Object* object) {
            auto it = counterpart.find(object);
            return it != counterpart.end() ? it->second : object;
        };
        for (auto& [from, to] : pairs) {
            CopyFields(*from, *to, remap);
        }
    }
};

SceneObject* CloneTree(const SceneObject& original, SceneObject* parent, Cloner& cloner) {
    if (!original.IsAlive()) {
        Console::Error("Cannot copy '" + original.Name() + "': it has been destroyed");
        return nullptr;
    }
    SceneObject* copy = cloner.Node(original, parent);
    cloner.CopyAll();
    // Must follow CopyAll; activated sooner, the components would wake before their fields are
    // set.
    copy->SetActive(original.ActiveSelf());
    return copy;
}

} // namespace

// Both objects must visit fields of the same types in the same order. The tape is complete before
// target is touched.
void CopyFields(Object& source, Object& target, const std::function<Object*(Object*)>& remap) {
    std::vector<TapeValue> tape;
    Recorder recorder(tape);
    source.VisitFields(recorder);
    Player player(tape, remap);
    target.VisitFields(player);
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
    Cloner cloner;
    return CloneTree(original, parent, cloner);
}

Component* InstantiateComponent(const Component& original, SceneObject* parent) {
    Cloner cloner;
    if (CloneTree(original.GetSceneObject(), parent, cloner) == nullptr) {
        return nullptr;
    }
    // No entry means that Node left the component out, because it was destroyed or its type is not
    // registered. A component's entry holds a component, so the static_cast fits.
    auto it = cloner.counterpart.find(&original);
    return it != cloner.counterpart.end() ? static_cast<Component*>(it->second) : nullptr;
}

SceneObject* Instantiate(const Template& source, SceneObject* parent, Activation activation) {
    const std::string name = "Asset '" + source.Path() + "'";
    auto roots = source.Roots();
    // Checked before building, so that a refused template creates no objects: with no root or with
    // two, the caller gets null and an error line.
    if (roots.size() != 1) {
        Console::Error(name + " holds " + std::to_string(roots.size()) + " root objects; a template has one");
        return nullptr;
    }
    TemplateBuilder builder(name);
    SceneObject* root = builder.Build(*roots.front(), parent);
    if (activation == Activation::Inactive) {
        builder.FinishInactive();
    } else {
        builder.Finish();
    }
    return root;
}

namespace Detail {
// Defined here, where Template is complete; the header only declares that class, so the function
// template there cannot call Path() itself.
void ReportMissingComponent(const Template& source, const std::string& type) {
    Console::Error("Asset '" + source.Path() + "': the root object has no " + type);
}
} // namespace Detail

} // namespace Platform
