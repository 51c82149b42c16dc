/*
 * Adds a draw callback to the render world and removes it by id on destruction; only references
 * are held, so world and renderer must outlive this object.
 */
#include "engine/ui/UiOverlay.h"

#include "engine/render/RenderWorld.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiOverlay::UiOverlay(RenderWorld& world, UiRenderer& renderer)
    : _world(world),
      _id(world.AddOverlay([&renderer](RenderDevice& device, int width, int height) {
          renderer.Draw(device, width, height);
      })) {}

UiOverlay::~UiOverlay() { _world.RemoveOverlay(_id); }

}  // namespace engine
