/*
 * Update checks each frame for a changed text or height factor and hands over to Repaint, which
 * lays the text out flat, moves the four vertices of each visible character and passes them back
 * to the text component. Bending always starts from the flat layout, so repeated repaints do not
 * add up. While no text component is found, each frame looks for it again.
 */
#include "game/Screens/TextCurve.h"

#include "platform/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tarvo::TextExt {

namespace {

// Counts characters, not bytes: "é" is the bytes C3 A9, and only C3 passes the test, so it counts
// once.
int CodePointCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        // Every byte that does not continue a UTF-8 sequence starts a character.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace

void TextCurve::Awake() {
    // A sample just past an end of the curve takes that end's height, as x1 can at the right edge.
    VertexCurve.SetPreWrapMode(Platform::CurveWrapMode::ClampForever);
    VertexCurve.SetPostWrapMode(Platform::CurveWrapMode::ClampForever);
}

void TextCurve::OnEnable() {
    FindText();
    Repaint();
}

void TextCurve::Update() {
    FindText();
    Platform::Text* text = _textComponent.Get();
    if (text != nullptr && (text->HavePropertiesChanged() || _oldScale != curveScale)) {
        Repaint();
    }
}

void TextCurve::FindText() {
    if (!_textComponent) {
        _textComponent = GetComponent<Platform::Text>();
    }
}

void TextCurve::Repaint() {
    Platform::Text* text = _textComponent.Get();
    if (text == nullptr) {
        return;
    }
    if (targetCharacterCount <= 0) {
        targetCharacterCount = 1;
    }
    // Multiplied before the whole-number division: a curveScale of 10 meant for 10 characters
    // gives 15 for a text of 15.
    const int scale = curveScale * CodePointCount(text->GetText()) / targetCharacterCount;

    // Start from the flat layout each time.
    text->SetHavePropertiesChanged(true);
    // Noted before the early returns, so an empty text does not repaint every frame because of the
    // scale.
    _oldScale = curveScale;
    text->ForceMeshUpdate();

    Platform::TextInfo& info = text->GetTextInfo();
    if (info.characterCount == 0) {
        return;
    }
    const Platform::Rect bounds = text->TextBounds();
    const float minX = bounds.XMin();
    const float width = bounds.XMax() - minX;
    if (!(width > 0)) {
        return; // nothing visible to spread over the curve
    }
    const float s = static_cast<float>(scale);
    for (int i = 0; i < info.characterCount && i < static_cast<int>(info.characterInfo.size()); ++i) {
        const Platform::TextCharacterInfo& character = info.characterInfo[i];
        if (!character.isVisible) {
            continue;
        }
        auto& vertices = info.meshInfo[character.materialReferenceIndex].vertices;
        const auto first = static_cast<std::size_t>(character.vertexIndex);
        if (first + 4 > vertices.size()) {
            continue;
        }
        Platform::Vector3* quad = &vertices[first]; // bottom-left, top-left, top-right, bottom-right
        const float middle = (quad[0].x + quad[2].x) / 2;
        // The middle of the baseline becomes the origin, so the character turns about its foot;
        // the offset is added back at the end.
        const Platform::Vector3 offset(middle, character.baseLine, 0);
        for (int k = 0; k < 4; ++k) {
            quad[k] -= offset;
        }
        // With minX -100, width 400 and middle 0, x0 is 0.25; the default curve is 2 there, so the
        // character rises by 2 * s.
        const float x0 = (middle - minX) / width;
        const float x1 = x0 + 0.0001f;
        const float y0 = VertexCurve.Evaluate(x0) * s;
        const float y1 = VertexCurve.Evaluate(x1) * s;
        Platform::Vector3 tangent(minX + width * x1 - middle, y1 - y0, 0);
        tangent = glm::length(tangent) > 0.00001f ? glm::normalize(tangent) : Platform::Vector3(0);
        const float alpha = std::acos(std::clamp(tangent.x, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
        // acos gives 0 to 180 degrees with no direction, so the slope's sign decides: the tangent
        // (0.71, -0.71) has alpha 45 and becomes 315, a clockwise turn of 45.
        const float angle = tangent.y > 0 ? alpha : 360 - alpha;
        const Platform::Matrix4 matrix =
            glm::rotate(glm::translate(Platform::Matrix4(1), Platform::Vector3(0, y0, 0)),
                        glm::radians(angle), Platform::Vector3(0, 0, 1));
        for (int k = 0; k < 4; ++k) {
            quad[k] = Platform::Vector3(matrix * Platform::Vector4(quad[k], 1)) + offset;
        }
    }
    text->UpdateVertexData();
}

void TextCurve::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "curveScale", curveScale);
    Platform::Field(v, "targetCharacterCount", targetCharacterCount);
    Platform::Field(v, "VertexCurve", VertexCurve);
}

} // namespace Tarvo::TextExt
