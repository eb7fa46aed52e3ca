#pragma once
// The base of everything the engine owns and names: scene objects, components and assets. Each object
// carries a life token that weak handles share, so that a handle reads empty the moment the object is
// destroyed, although the object itself is released later in the frame.

#include "platform/Fields.h"

#include <memory>
#include <string>

namespace Platform {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() = default;
    explicit Object(std::string name) : _name(std::move(name)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    [[nodiscard]] bool IsAlive() const noexcept { return _life->alive; }
    [[nodiscard]] const std::shared_ptr<LifeToken>& Life() const noexcept { return _life; }

    // Authored fields, in declaration order. Overrides call their base first.
    virtual void VisitFields(FieldVisitor&) {}

    // Destroys a scene object (with its subtree) or a component at the end of the frame; handles read
    // empty at once. Destroying an object twice, or nothing, does nothing.
    static void Destroy(Object* object);

protected:
    void MarkDead() noexcept { _life->alive = false; }

private:
    friend class Application;
    std::string _name;
    int _destroyQueueIndex = -1;
    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
};

} // namespace Platform
