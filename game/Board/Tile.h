#pragma once
// One tile of the board, made from the authored tile template and recycled through the board's pool. It
// turns by rotating around y through 90 degrees; the picture changes while the tile is edge-on. With reduced
// motion it turns by a cross-fade of its back over the same time, and it does not hop when tapped. The way a
// tap goes from here through the level is mapped at the top of game/Screens/ScreenGame.cpp.

#include "platform/Component.h"
#include "platform/Delegate.h"
#include "platform/Event.h"
#include "platform/PointerHandlers.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/tween/Tween.h"

#include "framework/core/EntityTransparency.h"
#include "framework/core/IPoolEntity.h"

#include <memory>

namespace Sources::Behaviours {

class Tile : public Platform::Component,
             public Tarvo::Implementation::IPoolEntity,
             public Platform::IPointerClickHandler {
public:
    using SwapAction = Platform::Delegate<void()>;

    // Width and height of one tile in board units.
    static constexpr float Size = 5.1f;
    static constexpr float HalfTurnSeconds = 0.2f;
    // The shake of a wrong pair: how far to each side (board units) and for how long.
    static constexpr float ShakeDistance = 0.3f;
    static constexpr float ShakeSeconds = 0.35f;

    // Static events; each starts with a do-nothing handler.
    [[nodiscard]] static Platform::Event<Tile&>& EventClicked();
    [[nodiscard]] static Platform::Event<Tile&>& EventOpen();
    [[nodiscard]] static Platform::Event<Tile&>& EventClose();
    [[nodiscard]] static Platform::Event<Tile&>& EventSwap();
    [[nodiscard]] static Platform::Event<Tile&>& EventSwapped();
    // Taps are ignored while this is false. Initially false.
    [[nodiscard]] static bool IsInteractable();
    static void SetIsInteractable(bool value);

    [[nodiscard]] bool IsOpened() const noexcept { return _isOpened; }
    [[nodiscard]] bool IsAnimated() const noexcept { return _isAnimated; }

    [[nodiscard]] std::shared_ptr<Platform::Sprite> Image() const;
    void SetImage(std::shared_ptr<Platform::Sprite> sprite);
    [[nodiscard]] float Alpha();
    void SetAlpha(float value);

    // Face up (or down); nothing when it already is. The event is raised at once, not after the turn.
    void Open(float delay, bool animated);
    void Close(float delay, bool animated);
    // A turn: to edge-on, the action, back to flat; 0.4 s after the delay.
    void Swap(SwapAction swap, float delay);
    // A short shake from side to side: the pair turned up is wrong.
    void Shake();
    // Moves the tile's transparency to the value; the tween's target is the tile's object.
    Platform::Tween TweenFade(float endValue, float duration);
    // The high-contrast back and frame, or the authored ones.
    void SetHighContrast(bool on);

    // The tap: a step for the player unless the tile is turning, face up, or taps are off.
    void OnPointerClick(const Platform::PointerEventData& data) override;
    // Only a face-down tile at rest takes a tap while taps are on; the others take no focus either.
    [[nodiscard]] bool AcceptsClick() const override {
        return !_isAnimated && !_isOpened && IsInteractable();
    }

    // Pool entity: back in the pool, face up and hidden, every tween of the tile stopped.
    [[nodiscard]] int Id() const override { return _id; }
    void SetId(int id) override { _id = id; }
    [[nodiscard]] Tarvo::Implementation::IPoolContainer* Owner() const override { return _owner; }
    void SetOwner(Tarvo::Implementation::IPoolContainer* owner) override { _owner = owner; }
    void Reset() override;

    void Awake() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    // The picture (the face).
    Platform::Ref<Platform::SpriteRenderer> image;
    // The back cover shown while face down.
    Platform::Ref<Platform::SceneObject> tmp;
    // Behind the picture.
    Platform::Ref<Platform::SpriteRenderer> frame;
    std::shared_ptr<Platform::Sprite> contrastBack;
    std::shared_ptr<Platform::Sprite> contrastFrame;

private:
    void Turn(bool faceUp, float delay, bool animated);
    void ShowFace();
    void ShowBack();
    void CrossFade(SwapAction swap, float delay);
    [[nodiscard]] Platform::SpriteRenderer* BackRenderer() const;
    // Found on the tile's object at the first use and kept.
    Tarvo::Entities::Transparency::EntityTransparency* Transparency();

    Platform::Ref<Tarvo::Entities::Transparency::EntityTransparency> _transparency;
    // The authored looks, for going back from the high-contrast ones.
    std::shared_ptr<Platform::Sprite> _back;
    std::shared_ptr<Platform::Sprite> _frame;
    bool _isOpened = true;
    bool _isAnimated = false;
    int _id = -1;
    Tarvo::Implementation::IPoolContainer* _owner = nullptr;
};

} // namespace Sources::Behaviours
