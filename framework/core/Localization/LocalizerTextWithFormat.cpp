/*
 * Formats the translation before LocalizerText::Bind, so upper-casing applies to the finished
 * text.
 */
#include "framework/core/Localization/LocalizerTextWithFormat.h"

#include "platform/CompositeFormat.h"

namespace Tarvo::Localizers {

void LocalizerTextWithFormat::Bind(std::string_view text) {
    LocalizerText::Bind(Platform::CompositeFormat(text, values));
}

} // namespace Tarvo::Localizers
