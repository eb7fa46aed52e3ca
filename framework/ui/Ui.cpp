#include "framework/ui/Ui.h"

#include "framework/ui/SafeAreaRect.h"
#include "platform/TypeRegistry.h"

namespace Tarvo::UI {
void RegisterTypes() {
    Platform::TypeRegistry::RegisterComponent<SafeAreaRect>();
}
} // namespace Tarvo::UI
