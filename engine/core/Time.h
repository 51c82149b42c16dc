#pragma once
// Clocks of the running engine, as game code reads them. Game time advances by
// the frame's duration times the time scale; unscaled time always advances.
// Inside OnPhysicsStep, DeltaTime() is the physics step length.
namespace engine {

class Time {
public:
    static double GameTime();
    static double UnscaledTime();
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float PhysicsStepLength();
    static long FrameCount();
};

}  // namespace engine
