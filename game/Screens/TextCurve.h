#pragma once
// Bends the text label on its object along a curve: every visible character is lifted by the curve's height
// at the character's place across the text and turned to follow the curve's slope. It repaints when it is
// enabled, when the text changes and when curveScale changes; nothing calls it.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/tween/AnimationCurve.h"

namespace Platform {
class Text;
}

namespace Tarvo::TextExt {

class TextCurve : public Platform::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void VisitFields(Platform::FieldVisitor& v) override;

    // Height factor of the curve.
    int curveScale = 1;
    // The text length curveScale is meant for; longer texts bend more. Values <= 0 become 1.
    int targetCharacterCount = 0;
    // Height over the text's width, from 0 at the left edge to 1 at the right: a double wave by default.
    Platform::AnimationCurve VertexCurve{{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}};

private:
    void FindText();
    void Repaint();

    Platform::Ref<Platform::Text> _textComponent;
    int _oldScale = 0;
};

} // namespace Tarvo::TextExt
