// What the page's developer helpers and its tests read of the running game: the tappable UI elements (those
// that hear clicks: buttons, cards, slots) as
// drawn in the last frame, in the page's CSS pixels from the top left (where a finger would tap), and the
// screen with its safe area.

#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/PointerHandlers.h"
#include "platform/RenderSystem.h"
#include "platform/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace Platform {

namespace {

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent()) {
        path = parent->Name() + "/" + path;
    }
    return path;
}

// A graphic whose own object hears clicks: a button, a card, a level's slot.
bool TakesClicks(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsAlive() && dynamic_cast<const IPointerClickHandler*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

nlohmann::json CssRect(float xMin, float yMin, float xMax, float yMax) {
    const double ratio = emscripten_get_device_pixel_ratio();
    const float height = static_cast<float>(RenderSystem::ScreenHeight());
    return {{"x", xMin / ratio},
            {"y", (height - yMax) / ratio},
            {"width", (xMax - xMin) / ratio},
            {"height", (yMax - yMin) / ratio}};
}

nlohmann::json Elements() {
    nlohmann::json elements = nlohmann::json::array();
    for (const RenderSystem::UiItem& item : RenderSystem::CollectUI()) {
        SceneObject& object = item.graphic->GetSceneObject();
        const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform());
        const auto* selectable = object.GetComponent<Selectable>();
        if (rect == nullptr || !item.raycastable || (selectable == nullptr && !TakesClicks(object))) {
            continue;
        }
        const Rect local = rect->GetRect();
        const Vector4 a = item.toScreen * Vector4(local.XMin(), local.YMin(), 0, 1);
        const Vector4 b = item.toScreen * Vector4(local.XMax(), local.YMax(), 0, 1);
        nlohmann::json element =
            CssRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        element["name"] = object.Name();
        element["path"] = PathOf(object);
        element["interactable"] = selectable == nullptr || selectable->IsInteractable();
        elements.push_back(std::move(element));
    }
    return elements;
}

} // namespace

} // namespace Platform

extern "C" {

// {"screen": {width, height, safeArea}, "elements": [...]} as JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tarvo_developer_layout() {
    static std::string text;
    if (!Platform::Application::Exists()) {
        return "{}";
    }
    const Platform::Rect area = Platform::Device::SafeArea();
    const float height = static_cast<float>(Platform::RenderSystem::ScreenHeight());
    nlohmann::json layout = {
        {"screen",
         Platform::CssRect(0, 0, static_cast<float>(Platform::RenderSystem::ScreenWidth()), height)},
        {"safeArea", Platform::CssRect(area.XMin(), area.YMin(), area.XMax(), area.YMax())},
        {"elements", Platform::Elements()},
    };
    text = layout.dump();
    return text.c_str();
}
}
