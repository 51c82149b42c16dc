/*
 * Folds each call of a frame into one running 64-bit hash, in the order the calls arrive, so the
 * same submissions in another order give another number. BeginFrame restarts the hash, the setters
 * and draw calls mix their arguments byte by byte, and EndFrame publishes the result. Value
 * therefore still returns the previous frame's number while a new one is being collected.
 */
#include "engine/render/FrameSignature.h"

#include "engine/render/DrawItem.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/Material.h"
#include "engine/render/Polyline.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderLight.h"
#include "engine/render/ScreenQuad.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr std::uint64_t kOffset = 1469598103934665603ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

std::uint64_t Bits(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }
}  // namespace

// FNV-1a: cheap, and a frame is a few thousand values.
void FrameSignature::Mix(const void* bytes, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) _hash = (_hash ^ b[i]) * kPrime;
}

void FrameSignature::Mix(const Color& c) {
    Mix(c.r);
    Mix(c.g);
    Mix(c.b);
    Mix(c.a);
}

// The address alone would miss pixels changed in place, so the version goes in beside it.
void FrameSignature::Mix(const Texture* t) {
    Mix(Bits(t));
    if (t) Mix(t->Version());
}

void FrameSignature::BeginFrame(const FrameSetup& setup) {
    // Whatever was mixed before this point is dropped, so a call made between frames leaves no
    // trace.
    _hash = kOffset;
    _timed = false;
    _time = setup.timeSeconds;
    Mix(static_cast<std::uint64_t>(setup.width));
    Mix(static_cast<std::uint64_t>(setup.height));
    Mix(static_cast<std::uint64_t>(setup.backdrop.kind));
    Mix(setup.backdrop.bottom);
    Mix(setup.backdrop.top);
}

void FrameSignature::SetCamera(const RenderCamera& c) {
    Mix(&c.position, sizeof c.position);
    Mix(c.rotation.x);
    Mix(c.rotation.y);
    Mix(c.rotation.z);
    Mix(c.rotation.w);
    Mix(c.fieldOfView);
    Mix(c.nearPlane);
    Mix(c.farPlane);
}

void FrameSignature::SetLight(const RenderLight& l) {
    Mix(&l.direction, sizeof l.direction);
    Mix(l.color);
    Mix(l.intensity);
    Mix(l.ambientSky);
    Mix(l.ambientGround);
}

void FrameSignature::Submit(const DrawItem& item) {
    Mix(Bits(item.mesh));
    Mix(Bits(item.material));
    if (const Material* m = item.material) {
        Mix(m->color);
        Mix(m->texture.get());
        // Shading sits above the low byte and blend inside it: shading 2 with blend 1 mixes as
        // 0x201.
        Mix(static_cast<std::uint64_t>(m->shading) << 8 | static_cast<std::uint64_t>(m->blend));
        _timed = _timed || m->shading == ShadingKind::Rainbow;
    }
    Mix(&item.model.m[0][0], sizeof item.model.m);
    Mix(item.color);
    Mix(static_cast<std::uint64_t>(item.visibleFaces));
}

void FrameSignature::DrawPolyline(const Polyline& l) {
    Mix(static_cast<std::uint64_t>(l.points.size()));
    if (!l.points.empty()) Mix(l.points.data(), l.points.size() * sizeof l.points[0]);
    Mix(l.width);
    Mix(l.color);
    for (float v : l.widthCurve) Mix(v);
    // The lengths keep the two curves apart: widths {1, 2} with alpha {3} hold the same floats as
    // {1} with {2, 3}, but the counts land elsewhere in the sequence.
    Mix(static_cast<std::uint64_t>(l.widthCurve.size()));
    for (float v : l.alphaCurve) Mix(v);
    Mix(static_cast<std::uint64_t>(l.alphaCurve.size()));
    Mix(l.texture.get());
    Mix(static_cast<std::uint64_t>(l.textureMode));
}

void FrameSignature::DrawScreenQuad(const ScreenQuad& q) {
    for (float v : {q.min.x, q.min.y, q.max.x, q.max.y, q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y, q.cornerRadius,
                    q.outlineWidth, q.shadowSoftness, q.shadowOffset.x, q.shadowOffset.y, q.clipMin.x, q.clipMin.y,
                    q.clipMax.x, q.clipMax.y, q.turnAxis.x, q.turnAxis.y, q.turnShift.x, q.turnShift.y})
        Mix(v);
    Mix(q.color);
    Mix(q.outlineColor);
    Mix(q.shadowColor);
    Mix(q.texture);
    Mix(static_cast<std::uint64_t>(q.shape));
}

void FrameSignature::SetCubeDrawMode(CubeDrawMode mode) { Mix(static_cast<std::uint64_t>(mode)); }

void FrameSignature::EndFrame() {
    // The time is mixed last because only now is it known whether a Rainbow material was
    // submitted. Mixing it regardless would make every frame differ.
    if (_timed) Mix(&_time, sizeof _time);
    _value = _hash;
}

}  // namespace engine
