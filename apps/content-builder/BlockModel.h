#pragma once
// A model authored as coloured blocks on a grid of design units, the way a
// voxel artist sketches: boxes, ellipsoids and cylinders of palette colours.
// Build() turns the outside of the blocks into a textured mesh: one quad per
// flat patch of one colour (greedy merged, no inner faces), every corner at
// a whole design unit, each colour a patch of a small palette texture.
#include <string>
#include <vector>

#include "apps/content-builder/TexturedModel.h"
#include "engine/core/Color.h"

namespace content {

class BlockModel {
public:
    BlockModel(std::string name, int sizeX, int sizeY, int sizeZ);

    // Inclusive ranges, clipped to the grid; colour 0 empties.
    void Box(int x0, int y0, int z0, int x1, int y1, int z1, int color);
    void Ellipsoid(float cx, float cy, float cz, float rx, float ry, float rz, int color);
    // Along y, from y0 to y1 inclusive.
    void CylinderY(float cx, float cz, float r, int y0, int y1, int color);
    // Along z, from z0 to z1 inclusive.
    void CylinderZ(float cx, float cy, float r, int z0, int z1, int color);
    // Along x, from x0 to x1 inclusive.
    void CylinderX(float cy, float cz, float r, int x0, int x1, int color);
    // Recolours filled blocks only.
    void Paint(int x0, int y0, int z0, int x1, int y1, int z1, int color);
    // Mirrors the half x < sizeX / 2 onto the other half.
    void MirrorX();

    int At(int x, int y, int z) const;
    int Filled() const;
    const std::string& Name() const { return _name; }
    int SizeX() const { return _sx; }
    int SizeY() const { return _sy; }
    int SizeZ() const { return _sz; }

    TexturedModel Build() const;

    // The palette: index 1.. of these colours, every channel on a quarter
    // step, so five colour levels keep them exactly.
    static const std::vector<engine::Color>& Palette();
    enum Colour {
        Empty = 0, Red, Orange, Yellow, Green, DarkGreen, Blue, LightBlue, Purple, Pink, White, Dark, Brown, Tan, Grey,
        Cream, Black
    };

private:
    void Set(int x, int y, int z, int c);
    std::string _name;
    int _sx, _sy, _sz;
    std::vector<unsigned char> _cells;
};

}  // namespace content
