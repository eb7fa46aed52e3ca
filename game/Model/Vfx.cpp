/*
 * Fills a pool's template the first time the pool is asked for, placing the instance under one
 * shared, inactive holder that is found again by its name.
 */
#include "game/Model/Vfx.h"

#include "platform/Console.h"
#include "platform/Instantiate.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"

namespace Sources::Core {

namespace {

// Inactive, so that the templates under it never play.
Platform::SceneObject& TemplateHolder() {
    static const char* const name = "[VfxTemplates]";
    if (Platform::SceneObject* found = Platform::SceneManager::PersistentScene().FindInDescendants(name)) {
        return *found;
    }
    Platform::SceneObject* holder = Platform::SceneObject::Create(name);
    holder->SetActive(false);
    // The search above looks in the persistent scene, so a holder left elsewhere would be missed
    // and created again.
    Platform::SceneManager::DontDestroyOnLoad(holder);
    return *holder;
}

} // namespace

Tarvo::PoolSerializable<Platform::ParticleSystem>&
Vfx::Prepared(Tarvo::PoolSerializable<Platform::ParticleSystem>& pool,
              const std::shared_ptr<Platform::Template>& source) {
    // A pool that has its template is left alone, which makes repeated calls cheap; without a
    // source the pool is returned with no template.
    if (pool.Template() == nullptr && source != nullptr) {
        pool.templateComponent = Platform::Instantiate<Platform::ParticleSystem>(*source, &TemplateHolder());
    }
    return pool;
}

} // namespace Sources::Core
