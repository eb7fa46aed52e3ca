/*
 * Shows one message bubble at a time beside a tapped widget. Show finds or makes the single
 * notice, sets its text, places the bubble and starts the routine that fades it in, holds it and
 * fades it out. The process-wide reference is set in Awake and cleared in OnDestroy, so a new
 * notice is made from the template after the old one is gone. A missing template, bubble or label
 * is logged and nothing is shown.
 */
#include "game/Screens/Notice.h"

#include "framework/core/Localization/LocalizerText.h"
#include "framework/core/Logger.h"
#include "game/Board/UiPoint.h"
#include "platform/Assets.h"
#include "platform/Device.h"
#include "platform/Instantiate.h"
#include "platform/SceneObject.h"
#include "platform/Statics.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Sources::UI {

namespace {

// Canvas units between the bubble and the button, and between the bubble and the safe area's edges.
constexpr float Gap = 16;
constexpr float Margin = 24;

Platform::Ref<Notice>& Instance() {
    static Platform::ProcessWide<Platform::Ref<Notice>> instance;
    return instance.Get();
}

} // namespace

// Awake registers the new instance, so later calls find it and skip the load. Null when the
// template cannot be loaded; the caller must check.
Notice* Notice::Current() {
    if (Notice* notice = Instance().Get()) {
        return notice;
    }
    auto source = Platform::Assets::Load<Platform::Template>(TemplatePath);
    if (!source) {
        Tarvo::Logger<Notice>::Error(std::string("the notice '") + TemplatePath + "' could not be loaded");
        return nullptr;
    }
    return Platform::Instantiate<Notice>(*source);
}

void Notice::Show(std::string_view key, const Platform::Component& tapped) {
    Notice* notice = Current();
    if (notice == nullptr) {
        return;
    }
    Tarvo::Localizers::LocalizerText* text = notice->label.Get();
    Platform::RectTransform* rect = notice->bubble.Get();
    if (text == nullptr || rect == nullptr) {
        Tarvo::Logger<Notice>::Error("the notice's template lacks its bubble or label");
        return;
    }
    text->key = std::string(key);
    rect->GetSceneObject().SetActive(true);
    text->OnLocalize();
    notice->Place(UiPoint::ScreenRect(tapped));
    // Two routines at once would both write the alpha, and the older one would hide the bubble in
    // the middle of the new message.
    if (notice->_showing.IsValid()) {
        notice->StopRoutine(notice->_showing);
    }
    notice->_showing = notice->StartRoutine(notice->FadeInAndOut());
}

void Notice::Awake() {
    Instance() = this;
    if (Platform::RectTransform* rect = bubble.Get()) {
        rect->GetSceneObject().SetActive(false);
    }
}

void Notice::OnDestroy() {
    // Another notice may have registered since; its reference must survive this one's end.
    if (Instance().Get() == this) {
        Instance().Reset();
    }
}

void Notice::Place(const Platform::Rect& tapped) {
    Platform::RectTransform& rect = *bubble;
    const auto* canvas = GetSceneObject().GetComponent<Platform::Canvas>();
    const float scale = canvas != nullptr && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    const Platform::Rect safe = Platform::Device::SafeArea();
    // Screen pixels divided by the canvas scale give canvas units: a safe area from 0 to 1080 at
    // scale 2 leaves 24 to 516.
    const float safeLeft = safe.XMin() / scale + Margin;
    const float safeRight = safe.XMax() / scale - Margin;
    const float safeBottom = safe.YMin() / scale + Margin;
    const float safeTop = safe.YMax() / scale - Margin;

    // As wide as authored, or as the safe area allows on a narrow screen.
    Platform::Vector2 size = rect.SizeDelta();
    // Must come before the clamp below, whose lower bound may not exceed its upper one. With 24 to
    // 516, a width of 600 becomes 492 and both bounds meet at 270.
    size.x = std::min(size.x, safeRight - safeLeft);
    rect.SetSizeDelta(size);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});

    const float x = std::clamp((tapped.XMin() + tapped.XMax()) / 2 / scale, safeLeft + size.x / 2,
                               safeRight - size.x / 2);
    const float above = tapped.YMax() / scale + Gap;
    // The pivot is on the bubble's bottom edge here, so its top lies at above plus its height.
    if (above + size.y <= safeTop) {
        rect.SetPivot({0.5f, 0});
        rect.SetAnchoredPosition({x, above});
    } else {
        // Now the pivot is on the top edge. The max keeps the bottom edge inside the safe area,
        // even if the bubble then overlaps the button: for a height of 80 and safeBottom 24, y is
        // at least 104.
        rect.SetPivot({0.5f, 1});
        rect.SetAnchoredPosition({x, std::max(tapped.YMin() / scale - Gap, safeBottom + size.y)});
    }
}

Platform::Routine Notice::FadeInAndOut() {
    co_await Fade(0, 1);
    co_await Platform::WaitForSecondsRealtime{ShownSeconds};
    co_await Fade(1, 0);
    if (Platform::RectTransform* rect = bubble.Get()) {
        rect->GetSceneObject().SetActive(false);
    }
    // Cleared so that the next Show does not try to stop a routine that has ended.
    _showing = {};
}

Platform::Routine Notice::Fade(float from, float to) {
    // Unscaled time: a notice keeps its pace while the game stands still.
    for (float t = 0; t < FadeSeconds; t += Platform::Time::UnscaledDeltaTime()) {
        if (Platform::CanvasGroup* fade = group.Get()) {
            fade->SetAlpha(from + (to - from) * t / FadeSeconds);
        }
        co_await Platform::WaitForNextFrame{};
    }
    // The loop ends before t / FadeSeconds is used at 1, so the exact end value is set here.
    if (Platform::CanvasGroup* fade = group.Get()) {
        fade->SetAlpha(to);
    }
}

void Notice::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "bubble", bubble);
    Platform::Field(v, "label", label);
    Platform::Field(v, "group", group);
}

} // namespace Sources::UI
