/*
 * Keeps two separate tables, one for components and one for data assets, that link a name and a
 * C++ type to a factory. Registration appends to a table, and creation finds an entry by name or
 * by an object's type and calls its factory. A type must be registered before it is asked for, as
 * unknown ones give null. Entries are never removed.
 */
#include "platform/TypeRegistry.h"

#include "platform/Component.h"
#include "platform/DataAsset.h"
#include "platform/Statics.h"

namespace Platform {

namespace {

// Names are unique within a table, but types need not be: a type added as "A" and then as "B" has
// two entries, and ByType finds "A", the earlier one.
template <class Factory> struct Table {
    struct Entry {
        std::string name;
        // A plain pointer is enough, because what typeid refers to lives until the program ends.
        const std::type_info* type;
        Factory factory;
    };
    // Growth may move the entries, so a pointer to one, or to its name, holds only until the next
    // Add to this table.
    std::vector<Entry> entries;

    const Entry* ByName(std::string_view name) const {
        for (const auto& e : entries) {
            if (e.name == name) {
                return &e;
            }
        }
        return nullptr;
    }
    const Entry* ByType(const std::type_info& type) const {
        for (const auto& e : entries) {
            // Compares the type_info objects, not their addresses, since one type may have several
            // of them across shared libraries.
            if (*e.type == type) {
                return &e;
            }
        }
        return nullptr;
    }
    void Add(const char* kind, std::string name, const std::type_info& type, Factory factory) {
        if (const Entry* existing = ByName(name)) {
            if (*existing->type != type) {
                Console::Error(std::string(kind) + " type name '" + name + "' is already registered for " +
                               SimpleTypeName(*existing->type) + "; " + SimpleTypeName(type) +
                               " was not registered");
            }
            return;
        }
        entries.push_back({std::move(name), &type, std::move(factory)});
    }
};

// Type names are looked up by name while loading and by type while cloning; the lists are short enough
// that a walk beats a pair of maps.
struct State {
    Table<TypeRegistry::ComponentFactory> components;
    Table<TypeRegistry::DataAssetFactory> dataAssets;
};

State& S() {
    // Constructed on the first call, so registration does not depend on the order in which static
    // objects are initialised.
    static ProcessWide<State> state;
    return state.Get();
}

} // namespace

void TypeRegistry::AddComponent(std::string name, const std::type_info& type, ComponentFactory factory) {
    S().components.Add("Component", std::move(name), type, std::move(factory));
}

void TypeRegistry::AddDataAsset(std::string name, const std::type_info& type, DataAssetFactory factory) {
    S().dataAssets.Add("Data asset", std::move(name), type, std::move(factory));
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    const auto* entry = S().components.ByName(name);
    return entry != nullptr ? entry->factory() : nullptr;
}

std::shared_ptr<DataAsset> TypeRegistry::CreateDataAsset(std::string_view name) {
    const auto* entry = S().dataAssets.ByName(name);
    return entry != nullptr ? entry->factory() : nullptr;
}

std::unique_ptr<Component> TypeRegistry::CreateComponentLike(const Component& component) {
    // typeid sees through the base reference to the object's real class. The match is exact: an
    // unregistered subclass of a registered type gives null, not its base. The factory receives
    // nothing from the component, so its field values are not carried over.
    const auto* entry = S().components.ByType(typeid(component));
    return entry != nullptr ? entry->factory() : nullptr;
}

const std::string* TypeRegistry::ComponentName(const std::type_info& type) {
    const auto* entry = S().components.ByType(type);
    // Points into the table, so copy the name if more components may be registered while it is in
    // use.
    return entry != nullptr ? &entry->name : nullptr;
}

const std::string* TypeRegistry::DataAssetName(const std::type_info& type) {
    const auto* entry = S().dataAssets.ByType(type);
    return entry != nullptr ? &entry->name : nullptr;
}

bool TypeRegistry::HasComponent(std::string_view name) {
    return S().components.ByName(name) != nullptr;
}
bool TypeRegistry::HasDataAsset(std::string_view name) {
    return S().dataAssets.ByName(name) != nullptr;
}

} // namespace Platform
