/*
 * Runs one tile's turns and tells listeners about them through static events shared by all tiles.
 * A tap or the board asks for a side; the new side is recorded and announced at once, while the
 * visible change follows in a tween sequence, by rotation or by cross-fade. When that sequence
 * ends, the tile is marked at rest and the swapped event goes out, which is what the desk pairs
 * on. The sequences call back into the tile, so Reset must stop them before the tile is used
 * again.
 */
#include "game/Board/Tile.h"

#include "framework/core/TweenExtensions.h"
#include "game/Model/PlayerOptions.h"
#include "platform/Statics.h"
#include "platform/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace Sources::Behaviours {

namespace {

struct TileStatics {
    Platform::Event<Tile&> clicked{Platform::NothingHandler<Tile&>()};
    Platform::Event<Tile&> open{Platform::NothingHandler<Tile&>()};
    Platform::Event<Tile&> close{Platform::NothingHandler<Tile&>()};
    Platform::Event<Tile&> swap{Platform::NothingHandler<Tile&>()};
    Platform::Event<Tile&> swapped{Platform::NothingHandler<Tile&>()};
    bool isInteractable = false;
};

TileStatics& S() {
    // Built at the first call, so no other static object can meet the events before they exist.
    static Platform::ProcessWide<TileStatics> statics;
    return statics.Get();
}

void SetObjectActive(Platform::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace

Platform::Event<Tile&>& Tile::EventClicked() {
    return S().clicked;
}
Platform::Event<Tile&>& Tile::EventOpen() {
    return S().open;
}
Platform::Event<Tile&>& Tile::EventClose() {
    return S().close;
}
Platform::Event<Tile&>& Tile::EventSwap() {
    return S().swap;
}
Platform::Event<Tile&>& Tile::EventSwapped() {
    return S().swapped;
}
bool Tile::IsInteractable() {
    return S().isInteractable;
}
void Tile::SetIsInteractable(bool value) {
    S().isInteractable = value;
}

std::shared_ptr<Platform::Sprite> Tile::Image() const {
    Platform::SpriteRenderer* renderer = image.Get();
    return renderer != nullptr ? renderer->GetSprite() : nullptr;
}

void Tile::SetImage(std::shared_ptr<Platform::Sprite> sprite) {
    if (Platform::SpriteRenderer* renderer = image.Get()) {
        renderer->SetSprite(std::move(sprite));
    }
}

Tarvo::Entities::Transparency::EntityTransparency* Tile::Transparency() {
    // Only a found component is kept; a tile without one is searched again at each call.
    if (_transparency.Get() == nullptr) {
        _transparency = GetSceneObject().GetComponent<Tarvo::Entities::Transparency::EntityTransparency>();
    }
    return _transparency.Get();
}

float Tile::Alpha() {
    auto* transparency = Transparency();
    return transparency != nullptr ? transparency->Alpha() : 1.0f;
}

void Tile::SetAlpha(float value) {
    if (auto* transparency = Transparency()) {
        transparency->SetAlpha(value);
    }
}

void Tile::ShowFace() {
    SetObjectActive(tmp.Get(), false);
    if (Platform::SpriteRenderer* renderer = image.Get()) {
        renderer->GetSceneObject().SetActive(true);
    }
}

void Tile::ShowBack() {
    SetObjectActive(tmp.Get(), true);
    if (Platform::SpriteRenderer* renderer = image.Get()) {
        renderer->GetSceneObject().SetActive(false);
    }
}

void Tile::Open(float delay, bool animated) {
    Turn(true, delay, animated);
}

void Tile::Close(float delay, bool animated) {
    Turn(false, delay, animated);
}

void Tile::Turn(bool faceUp, float delay, bool animated) {
    if (_isOpened == faceUp) {
        return;
    }
    // Set before the animation starts: CrossFade reads it to learn the direction, and a second
    // request for the same side is ignored while the turn still runs.
    _isOpened = faceUp;
    const SwapAction show =
        faceUp ? SwapAction::Bind<&Tile::ShowFace>(this) : SwapAction::Bind<&Tile::ShowBack>(this);
    if (animated) {
        Swap(show, delay);
    } else {
        // This path raises neither swap nor swapped, so tiles set face up or down by a deal do not
        // reach the desk's pairing.
        show();
    }
    (faceUp ? EventOpen() : EventClose()).Raise(*this);
}

void Tile::Swap(SwapAction swap, float delay) {
    // Set before the delay begins, so a tile that is still waiting to turn refuses taps as well.
    _isAnimated = true;
    EventSwap().Raise(*this);
    if (Core::Options::ReducedMotion()) {
        CrossFade(swap, delay);
        return;
    }
    Platform::Transform& transform = GetTransform();
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    // Each half takes 0.2 s and the action runs between them, while the tile is edge-on. With a
    // delay of 0.175 s the swapped event comes 0.575 s after the call.
    sequence.Append(Platform::DoLocalRotate(transform, Platform::Vector3(0, 90, 0), HalfTurnSeconds))
        .AppendCallback([swap] { swap(); })
        .Append(Platform::DoLocalRotate(transform, Platform::Vector3(0, 0, 0), HalfTurnSeconds))
        .AppendCallback([this] {
            // Cleared before the event because a handler may start the next turn, whose own flag
            // would otherwise be wiped out here.
            _isAnimated = false;
            EventSwapped().Raise(*this);
        })
        .SetTarget(&GetSceneObject())
        .SetDelay(delay);
}

Platform::SpriteRenderer* Tile::BackRenderer() const {
    Platform::SceneObject* back = tmp.Get();
    return back != nullptr ? back->GetComponent<Platform::SpriteRenderer>() : nullptr;
}

// Both sides show while the back fades out (turning up) or in (turning down), for as long as a turn takes;
// the turn then ends as a rotated one does.
void Tile::CrossFade(SwapAction swap, float delay) {
    // Copied now, since the tile may be asked to turn the other way before the callbacks run.
    const bool opening = _isOpened;
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    // Done in a callback and not right away, so the tile keeps its look until the delay has
    // passed.
    sequence.AppendCallback([this, opening] {
        SetObjectActive(tmp.Get(), true);
        if (Platform::SpriteRenderer* renderer = image.Get()) {
            renderer->GetSceneObject().SetActive(true);
        }
        if (Platform::SpriteRenderer* back = BackRenderer()) {
            back->SetAlpha(opening ? 1.0f : 0.0f);
        }
    });
    sequence.Append(Platform::Tweens::To(
        [this] {
            Platform::SpriteRenderer* back = BackRenderer();
            return back != nullptr ? back->Alpha() : 0.0f;
        },
        [this](float alpha) {
            if (Platform::SpriteRenderer* back = BackRenderer()) {
                back->SetAlpha(alpha);
            }
        },
        opening ? 0.0f : 1.0f, 2 * HalfTurnSeconds));
    sequence
        .AppendCallback([this, swap] {
            // The action hides the side that is no longer wanted. A back that faded out is then at
            // alpha 0 and would be invisible at the next turn down, so it takes the alpha of the
            // whole tile again.
            swap();
            if (Platform::SpriteRenderer* back = BackRenderer()) {
                back->SetAlpha(Alpha());
            }
            _isAnimated = false;
            EventSwapped().Raise(*this);
        })
        .SetTarget(&GetSceneObject())
        .SetDelay(delay);
}

void Tile::SetHighContrast(bool on) {
    if (Platform::SpriteRenderer* back = BackRenderer()) {
        // Without a contrast sprite the authored one stays in use even while the option is on.
        back->SetSprite(on && contrastBack ? contrastBack : _back);
    }
    if (Platform::SpriteRenderer* renderer = frame.Get()) {
        renderer->SetSprite(on && contrastFrame ? contrastFrame : _frame);
    }
}

Platform::Tween Tile::TweenFade(float endValue, float duration) {
    if (auto* transparency = Transparency()) {
        return Tarvo::Entities::TweenExtensions::TweenFade(*transparency, endValue, duration);
    }
    // A tile without a transparency has nothing to fade; the tween still takes its time.
    return Platform::Tweens::To([] { return 1.0f; }, [](float) {}, endValue, duration)
        .SetTarget(&GetSceneObject());
}

void Tile::Shake() {
    Platform::DoPunchPosition(GetTransform(), Platform::Vector3(ShakeDistance, 0, 0), ShakeSeconds, 6, 0.6f);
}

void Tile::OnPointerClick(const Platform::PointerEventData&) {
    if (_isAnimated || _isOpened || !IsInteractable()) {
        return;
    }
    // Listeners run while the tile is still face down. The checks above are not repeated, so
    // turning taps off in a handler does not stop this turn.
    EventClicked().Raise(*this);
    Open(0, true);
    if (!Core::Options::ReducedMotion()) {
        Platform::Transform& transform = GetTransform();
        // The jump ends at the tile's own place and lasts 0.4 s, as long as the turn.
        Platform::DoLocalJump(transform, transform.LocalPosition(), 0.75f, 1, 0.4f);
    }
}

void Tile::Reset() {
    Platform::Tweens::KillByTarget(&GetSceneObject());
    // A killed sequence does not reach the callback that clears this flag, and a tile left marked
    // as turning would refuse every tap.
    _isAnimated = false;
    // Written directly, not through Open, so that going back to the pool raises no event.
    _isOpened = true;
    // A turn stopped half way (the level left while a pair turned back) leaves the tile edge-on, or its back
    // half faded; the next board must get it flat and whole.
    GetTransform().SetLocalEulerAngles(Platform::Vector3(0, 0, 0));
    if (Platform::SpriteRenderer* back = BackRenderer()) {
        back->SetAlpha(1);
    }
    ShowFace();
    GetSceneObject().SetActive(false);
}

void Tile::Awake() {
    if (Platform::SpriteRenderer* back = BackRenderer()) {
        _back = back->GetSprite();
    }
    if (Platform::SpriteRenderer* renderer = frame.Get()) {
        _frame = renderer->GetSprite();
    }
}

void Tile::VisitFields(Platform::FieldVisitor& v) {
    // The base's fields come first. The two authored sprites kept for switching contrast off are
    // not listed, as Awake reads them from the renderers.
    Component::VisitFields(v);
    Platform::Field(v, "image", image);
    Platform::Field(v, "tmp", tmp);
    Platform::Field(v, "frame", frame);
    Platform::Field(v, "contrastBack", contrastBack);
    Platform::Field(v, "contrastFrame", contrastFrame);
}

} // namespace Sources::Behaviours
