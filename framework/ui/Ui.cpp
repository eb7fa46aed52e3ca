/*
 * Hands four concrete component classes to the platform's type registry, so it has to run before a
 * template or scene that refers to one of them is loaded.
 */
#include "framework/ui/Ui.h"

#include "framework/ui/FadeViewAnimator.h"
#include "framework/ui/SafeAreaRect.h"
#include "framework/ui/StateMachineViewAnimator.h"
#include "framework/ui/ViewShading.h"
#include "platform/TypeRegistry.h"

namespace Tarvo::UI {

void RegisterTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<SafeAreaRect>();
    TypeRegistry::RegisterComponent<ViewShading>();
    TypeRegistry::RegisterComponent<Animations::FadeViewAnimator>();
    TypeRegistry::RegisterComponent<Animations::StateMachineViewAnimator>();
}

} // namespace Tarvo::UI
