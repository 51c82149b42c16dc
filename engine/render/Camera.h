#pragma once
// A perspective camera component; the first active one is the main camera.
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/RenderCamera.h"

namespace engine {

template <typename T>
class ComponentTypeBuilder;

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    static void DescribeFields(ComponentTypeBuilder<Camera>& t);
    // Cameras keep a list of themselves: the main one is asked for every
    // frame, and walking a scene of thousands of voxels for it costs the frame.
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Color backgroundBottom{0.93f, 0.80f, 0.66f};
    Color backgroundTop{0.45f, 0.70f, 0.93f};

    // The first made of the active, enabled cameras, or nullptr.
    static Camera* Main();

    RenderCamera ToRenderCamera() const;

    // A short shake of the drawn view, fading out over `seconds` of unscaled
    // time (the desktop's stand-in for a vibration pulse). Only the view
    // shakes: the camera's pose and its picking rays stay put.
    static constexpr float kShakeAmplitude = 0.06f;  // world units
    static constexpr float kShakeSeconds = 0.2f;
    void Shake(float amplitude = kShakeAmplitude, float seconds = kShakeSeconds);
    // The shake's offset of the view now, in world units; zero at rest.
    Vec3 ShakeOffset() const;
    // The camera as drawn: its pose moved by the shake.
    RenderCamera ViewCamera() const;
    Backdrop GetBackdrop() const { return Backdrop::VerticalGradient(backgroundBottom, backgroundTop); }
    Ray ScreenPointToRay(const Vec2& pixel, int width, int height) const;
    Vec3 WorldToScreenPoint(const Vec3& world, int width, int height) const;

private:
    double _shakeStart = 0;
    float _shakeAmplitude = 0;
    float _shakeSeconds = 0;
};

}  // namespace engine
