/*
 * Joins the loader thread before the members it writes are destroyed.
 */
#include "engine/scene/SceneLoadOperation.h"

namespace engine {

SceneLoadOperation::~SceneLoadOperation() {
    if (_reader.joinable()) _reader.join();
}

}  // namespace engine
