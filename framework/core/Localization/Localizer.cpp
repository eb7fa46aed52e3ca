#include "framework/core/Localization/Localizer.h"

#include "framework/core/Localization/Localization.h"
#include "framework/core/Service.h"

namespace Tarvo {

void Localizer::OnEnable() {
    Service<Localization>::Instance().OnLocalize().Add(
        Platform::Delegate<void()>::Bind<&Localizer::LocalizationOnLocalize>(this));
    OnLocalize();
}

void Localizer::OnDisable() {
    // Late in a run the service may be gone already; it is not made again only to unsubscribe.
    if (!Service<Localization>::IsInstantiated()) {
        return;
    }
    Service<Localization>::Instance().OnLocalize().Remove(
        Platform::Delegate<void()>::Bind<&Localizer::LocalizationOnLocalize>(this));
}

} // namespace Tarvo
