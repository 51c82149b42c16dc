#pragma once

namespace engine {

// Makes the UI components known to scene files by name (Canvas,
// RectTransform, Text, Image, Button, CanvasGroup, ScrollRect,
// VerticalLayout, CanvasParticles) and lets fonts load by resource path.
// Call at start-up, before scene files load; calling it again does nothing.
void RegisterUiComponents();

}  // namespace engine
