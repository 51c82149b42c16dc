/*
 * Holds the points and look of a line in the world, registered with RenderWorld from construction
 * to destruction. Points are set whole with SetPositions, or singly with SetPosition once
 * SetPositionCount has made room.
 */
#pragma once
// A polyline through world points (the trajectory preview).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Polyline.h"

namespace engine {

template <typename T>
class ComponentTypeBuilder;

class LineRenderer : public Component {
public:
    static constexpr const char* kTypeName = "LineRenderer";
    static void DescribeFields(ComponentTypeBuilder<LineRenderer>& t);

    LineRenderer();
    ~LineRenderer() override;

    float width = 0.1f;
    Color color = Color::White();
    // Width and alpha multipliers along the line, first point to last (see Polyline).
    std::vector<float> widthCurve;
    std::vector<float> alphaCurve;
    LineTextureMode textureMode = LineTextureMode::Tile;
    std::shared_ptr<Texture> texture;

    int PositionCount() const { return static_cast<int>(_points.size()); }
    // A negative count empties the line. Growing keeps the existing points and adds default ones;
    // shrinking drops those at the end.
    void SetPositionCount(int count) { _points.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    // An index outside the current count is ignored; it does not grow the line.
    void SetPosition(int i, const Vec3& p) {
        if (i >= 0 && i < PositionCount()) _points[static_cast<size_t>(i)] = p;
    }
    void SetPositions(std::vector<Vec3> points) { _points = std::move(points); }
    const std::vector<Vec3>& Positions() const { return _points; }

    std::uint32_t _registryIndex = UINT32_MAX;

private:
    std::vector<Vec3> _points;
};

}  // namespace engine
