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
    Service<Localization>::Instance().OnLocalize().Remove(
        Platform::Delegate<void()>::Bind<&Localizer::LocalizationOnLocalize>(this));
}

} // namespace Tarvo
