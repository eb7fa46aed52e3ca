#pragma once
// Storage of session records. Records are plain types with VisitFields (see platform/Fields.h); the
// provider reads and writes them through that description, under a group and a record name.

#include "platform/Delegate.h"
#include "platform/Fields.h"

#include <memory>
#include <string>

namespace Tarvo {

class ISessionProvider {
public:
    virtual ~ISessionProvider() = default;

    // EventSave (no arguments): raised when every loaded record should be written.
    virtual void AddEventSave(Platform::Delegate<void()> handler) = 0;
    virtual void RemoveEventSave(const Platform::Delegate<void()>& handler) = 0;
    // Reads the record stored under the group and name into record, which holds its initial values;
    // fields missing from the stored form keep them.
    virtual void Load(const std::string& group, const std::string& name, Platform::RecordField& record) = 0;
    virtual void Save(const std::string& group, const std::string& name, Platform::RecordField& record) = 0;

    // A new record of type T read from storage.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Load(const std::string& group, const std::string& name) {
        auto record = std::make_shared<T>();
        Platform::Detail::RecordAdapter<T> adapter(*record);
        Load(group, name, adapter);
        return record;
    }
    template <class T> void Save(const std::string& group, const std::string& name, T& data) {
        Platform::Detail::RecordAdapter<T> adapter(data);
        Save(group, name, static_cast<Platform::RecordField&>(adapter));
    }
};

} // namespace Tarvo
