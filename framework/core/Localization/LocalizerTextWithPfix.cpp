/*
 * Joins the parts before LocalizerText::Bind, so upperFirstChar acts on a non-empty prefix, not
 * the translation.
 */
#include "framework/core/Localization/LocalizerTextWithPfix.h"

namespace Tarvo::Localizers {

void LocalizerTextWithPfix::Bind(std::string_view text) {
    LocalizerText::Bind(prefix + std::string(text) + postfix);
}

} // namespace Tarvo::Localizers
