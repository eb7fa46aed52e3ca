#include "platform/PlatformTypes.h"

#include "platform/AudioClip.h"
#include "platform/AudioMixerGroup.h"
#include "platform/AudioSource.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace Platform {

void RegisterTypes() {
    TypeRegistry::RegisterComponent<Transform>("Transform");
    TypeRegistry::RegisterComponent<AudioSource>();
    TypeRegistry::RegisterDataAsset<AudioMixerGroup>();
    AudioClip::RegisterLoader();
}

} // namespace Platform
