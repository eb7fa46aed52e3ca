/*
 * Enters a renderer in RenderSystem's draw list while it is enabled; Awake makes sure that the
 * current application draws at all.
 */
#include "platform/Renderer.h"

#include "platform/RenderSystem.h"

namespace Platform {

void Renderer::Awake() {
    RenderSystem::Attach();
}
void Renderer::OnEnable() {
    RenderSystem::Add(this);
}
void Renderer::OnDisable() {
    RenderSystem::Remove(this);
}

void Renderer::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "sortingLayer", sortingLayer);
    Field(v, "sortingOrder", sortingOrder);
}

} // namespace Platform
