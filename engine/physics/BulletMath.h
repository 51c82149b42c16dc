#pragma once
// Conversions between the engine's math types and Bullet's. Both use the
// same quaternion convention (x, y, z, w; Hamilton product), so values pass
// through unchanged; handedness only matters for what callers call "front".
#include <LinearMath/btTransform.h>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float MaxComponent(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

}  // namespace engine
