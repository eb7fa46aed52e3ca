/*
 * Tells the engine's type registry about the core's own types, one call for each, and keeps no
 * state itself. Components and data assets go through different registration calls, so the kind of
 * a type decides which one it needs. The type is given only as a template argument, which is why
 * the header of every registered type is included here.
 */
#include "framework/core/CoreTypes.h"

#include "framework/core/CoreConfig.h"
#include "framework/core/EntityTransparency.h"
#include "framework/core/EventDestroy.h"
#include "framework/core/LifecycleEventsHost.h"
#include "framework/core/Localization/DataLanguageTranslation.h"
#include "framework/core/Localization/DataLocalization.h"
#include "framework/core/Localization/LocalizerText.h"
#include "framework/core/Localization/LocalizerTextWithFormat.h"
#include "framework/core/Localization/LocalizerTextWithPfix.h"
#include "framework/core/Music.h"
#include "framework/core/PoolObjectEntity.h"
#include "framework/core/RandomSound.h"
#include "framework/core/Rating/ReviewConfig.h"
#include "framework/core/SettingButton.h"
#include "framework/core/SimpleSound.h"
#include "framework/core/SoundPlayer.h"
#include "platform/TypeRegistry.h"

namespace Tarvo {

// A new core component or data asset needs its own line here and its header above. Nested
// namespaces such as Implementation and Localizers are found from within Tarvo, so they need no
// prefix. Nothing here guards against a second call, so running it once is up to the caller.
void RegisterTypes() {
    Platform::TypeRegistry::RegisterDataAsset<CoreConfig>();
    Platform::TypeRegistry::RegisterComponent<LifecycleEventsHost>();
    Platform::TypeRegistry::RegisterComponent<EventDestroy>();
    Platform::TypeRegistry::RegisterComponent<Entities::Transparency::EntityTransparency>();
    Platform::TypeRegistry::RegisterComponent<Implementation::PoolObjectEntity>();
    Platform::TypeRegistry::RegisterDataAsset<Implementation::ReviewConfig>();
    Platform::TypeRegistry::RegisterDataAsset<Implementation::DataLocalization>();
    Platform::TypeRegistry::RegisterDataAsset<Implementation::DataLanguageTranslation>();
    Platform::TypeRegistry::RegisterComponent<Localizers::LocalizerText>();
    Platform::TypeRegistry::RegisterComponent<Localizers::LocalizerTextWithFormat>();
    Platform::TypeRegistry::RegisterComponent<Localizers::LocalizerTextWithPfix>();
    Platform::TypeRegistry::RegisterDataAsset<Implementation::SimpleSound>();
    Platform::TypeRegistry::RegisterDataAsset<Implementation::RandomSound>();
    Platform::TypeRegistry::RegisterDataAsset<Implementation::Music>();
    Platform::TypeRegistry::RegisterComponent<SoundPlayer>();
    Platform::TypeRegistry::RegisterComponent<Behaviours::SettingButton>();
}

} // namespace Tarvo
