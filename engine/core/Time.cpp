/*
 * Forwards clock reads and the time-scale setter to the engine that Engine::Get() returns, keeping
 * no state of its own; the physics step length comes from the engine's settings.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

double Time::GameTime() { return Engine::Get().GameTime(); }
double Time::UnscaledTime() { return Engine::Get().UnscaledTime(); }
float Time::DeltaTime() { return Engine::Get().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Get().UnscaledDeltaTime(); }
float Time::TimeScale() { return Engine::Get().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
float Time::PhysicsStepLength() { return Engine::Get().Settings().physicsStep; }
long Time::FrameCount() { return Engine::Get().FrameCount(); }

}  // namespace engine
