// What the page's developer helpers and its tests read of the running game, as drawn in the last frame: the
// tappable UI elements (those that hear clicks: buttons, cards, slots) and the texts, in the page's CSS
// pixels from the top left (where a finger would tap), and the screen with its safe area.

#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/PointerHandlers.h"
#include "platform/RenderSystem.h"
#include "platform/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace Platform {

namespace {

using Items = std::vector<RenderSystem::UiItem>;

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

// The graphic's rectangle on the screen.
nlohmann::json Bounds(const RenderSystem::UiItem& item, const RectTransform& rect) {
    const Rect local = rect.GetRect();
    const Vector4 a = item.toScreen * Vector4(local.XMin(), local.YMin(), 0, 1);
    const Vector4 b = item.toScreen * Vector4(local.XMax(), local.YMax(), 0, 1);
    return CssRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

const RectTransform* RectOf(const Graphic& graphic) {
    return dynamic_cast<const RectTransform*>(&graphic.GetSceneObject().GetTransform());
}

nlohmann::json Elements(const Items& items) {
    nlohmann::json elements = nlohmann::json::array();
    for (const RenderSystem::UiItem& item : items) {
        SceneObject& object = item.graphic->GetSceneObject();
        const RectTransform* rect = RectOf(*item.graphic);
        const auto* selectable = object.GetComponent<Selectable>();
        if (rect == nullptr || !item.raycastable || (selectable == nullptr && !TakesClicks(object))) {
            continue;
        }
        nlohmann::json element = Bounds(item, *rect);
        element["name"] = object.Name();
        element["path"] = PathOf(object);
        element["interactable"] = selectable == nullptr || selectable->IsInteractable();
        elements.push_back(std::move(element));
    }
    return elements;
}

nlohmann::json Texts(const Items& items) {
    nlohmann::json texts = nlohmann::json::array();
    for (const RenderSystem::UiItem& item : items) {
        const auto* text = dynamic_cast<const Text*>(item.graphic);
        const RectTransform* rect = RectOf(*item.graphic);
        if (text == nullptr || rect == nullptr || text->GetText().empty() || item.alpha <= 0) {
            continue;
        }
        nlohmann::json entry = Bounds(item, *rect);
        entry["path"] = PathOf(item.graphic->GetSceneObject());
        entry["text"] = text->GetText();
        texts.push_back(std::move(entry));
    }
    return texts;
}

} // namespace

} // namespace Platform

extern "C" {

// {"screen": ..., "safeArea": ..., "elements": [...], "texts": [...]} as JSON text, valid until the next
// call.
EMSCRIPTEN_KEEPALIVE const char* tarvo_developer_layout() {
    static std::string text;
    if (!Platform::Application::Exists()) {
        return "{}";
    }
    const Platform::Items& items = Platform::RenderSystem::CollectUI();
    const Platform::Rect area = Platform::Device::SafeArea();
    nlohmann::json layout = {
        {"screen", Platform::CssRect(0, 0, static_cast<float>(Platform::RenderSystem::ScreenWidth()),
                                     static_cast<float>(Platform::RenderSystem::ScreenHeight()))},
        {"safeArea", Platform::CssRect(area.XMin(), area.YMin(), area.XMax(), area.YMax())},
        {"elements", Platform::Elements(items)},
        {"texts", Platform::Texts(items)},
    };
    text = layout.dump();
    return text.c_str();
}
}
