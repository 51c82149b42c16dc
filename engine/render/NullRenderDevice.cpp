/*
 * Ends each frame by building its batches, then keeping their statistics.
 */
#include "engine/render/NullRenderDevice.h"

namespace engine {

void NullRenderDevice::EndFrame() {
    _batcher.Build();
    _stats = _batcher.Stats();
}

}  // namespace engine
