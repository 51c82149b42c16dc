/*
 * Hands the UI's font loader and component types to the engine in one call; it keeps no state of
 * its own, and a new UI component needs a line here before scene files can name it.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasParticles.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

void RegisterUiComponents() {
    Font::RegisterLoader();
    RegisterComponent<Canvas>();
    RegisterComponent<RectTransform>();
    RegisterComponent<Text>();
    RegisterComponent<Image>();
    RegisterComponent<Button>();
    RegisterComponent<CanvasGroup>();
    RegisterComponent<ScrollRect>();
    RegisterComponent<VerticalLayout>();
    RegisterComponent<CanvasParticles>();
}

}  // namespace engine
