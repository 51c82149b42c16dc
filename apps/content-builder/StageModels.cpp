/*
 * Draws every stage's target as a small block grid and lists the stages in catalogue order with
 * their view, spare balls and spin. In the grids y points up and z = 0 is the front; boxes and
 * paint take inclusive cell indices, while round shapes take centres measured from the grid's
 * edge, so 3.5 is the middle of 7 cells. Later calls draw over earlier ones, so their order
 * matters. Paint regions often reach far past the shape, which counts on Paint recolouring filled
 * cells and leaving empty ones empty. StageModels::All only stores the builders; StageBuilder runs
 * them.
 */
#include "apps/content-builder/StageModels.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

namespace content {

namespace {

using C = BlockModel::Colour;

// Pips on every face, as a die has them: 1 opposite 6, 2 opposite 5, 3 opposite 4.
BlockModel Dice() {
    // Seven cells a side leave room for pips at 1, 3 and 5 with a white cell between them and
    // along each edge, so no two faces share a pip cell.
    BlockModel m("Dice", 7, 7, 7);
    m.Box(0, 0, 0, 6, 6, 6, C::White);
    // A pip of face (axis, side) at face coordinates (a, b) in 1, 3, 5.
    const auto pip = [&](int axis, int side, int a, int b, int c) {
        // The fixed axis gets the first or last layer and a and b go to the next two axes in
        // cyclic order. On the top face (axis 1) a is therefore z and b is x; on the back (axis 2)
        // a is x and b is y.
        int p[3];
        p[axis] = side ? 6 : 0;
        p[(axis + 1) % 3] = a;
        p[(axis + 2) % 3] = b;
        m.Paint(p[0], p[1], p[2], p[0], p[1], p[2], c);
    };
    pip(2, 0, 3, 3, C::Red);  // one, on the front
    for (int k : {1, 5}) pip(1, 1, k, k, C::Dark);  // two on top
    for (int k : {1, 3, 5}) pip(0, 0, k, k, C::Dark);  // three on the left
    for (int a : {1, 5})
        for (int b : {1, 5}) pip(0, 1, a, b, C::Dark);  // four on the right
    for (int a : {1, 5})
        for (int b : {1, 5}) pip(1, 0, a, b, C::Dark);  // five underneath
    pip(1, 0, 3, 3, C::Dark);
    // Here a is x and b is y, so the six stands as two upright columns of three.
    for (int a : {1, 5})
        for (int b : {1, 3, 5}) pip(2, 1, a, b, C::Dark);  // six at the back
    return m;
}

// The body's top is at 3.5 + 3.4 = 6.9, so the stem starts at y = 6, inside the fruit, to be
// joined to it. The leaf begins at x = 4, right beside the stem cell at x = 3.
BlockModel Apple() {
    BlockModel m("Apple", 7, 8, 7);
    m.Ellipsoid(3.5f, 3.5f, 3.5f, 3.5f, 3.4f, 3.5f, C::Red);
    m.Box(3, 6, 3, 3, 7, 3, C::Brown);
    m.Box(4, 7, 3, 5, 7, 3, C::Green);
    return m;
}

// The lid is recoloured before the ribbons so that they run over it unbroken.
BlockModel Gift() {
    BlockModel m("Gift", 6, 6, 6);
    m.Box(0, 0, 0, 5, 4, 5, C::Blue);
    m.Box(0, 4, 0, 5, 4, 5, C::LightBlue);
    // One ribbon covers x = 2..3 and the next z = 2..3. They cross in the middle of the lid, where
    // the two halves of the bow then sit side by side over x = 1..4.
    m.Paint(2, 0, 0, 3, 4, 5, C::Yellow);
    m.Paint(0, 0, 2, 5, 4, 3, C::Yellow);
    m.Box(1, 5, 2, 2, 5, 3, C::Yellow);
    m.Box(3, 5, 2, 4, 5, 3, C::Yellow);
    return m;
}

// The cap is the upper half of an ellipsoid centred at y = 4, which needs its lower half cut away
// before the stem is finished.
BlockModel Mushroom() {
    BlockModel m("Toadstool", 9, 8, 9);
    m.CylinderY(4.5f, 4.5f, 1.8f, 0, 3, C::Cream);
    m.Ellipsoid(4.5f, 4.0f, 4.5f, 4.5f, 3.5f, 4.5f, C::Red);
    // Clearing y = 0..3 over the whole floor gives the cap a flat underside. It takes the stem
    // with it, so the stem has to be drawn after this cut.
    m.Box(0, 0, 0, 8, 3, 8, C::Empty);
    m.CylinderY(4.5f, 4.5f, 1.8f, 0, 3, C::Cream);
    m.Paint(2, 5, 0, 3, 6, 1, C::White);
    m.Paint(6, 6, 2, 7, 7, 3, C::White);
    m.Paint(3, 7, 5, 4, 7, 6, C::White);
    return m;
}

// Left and right mirror about the grid's width of 10: a round shape at 0.8 pairs with 10 - 0.8 =
// 9.2, and a cell at 2 pairs with 10 - 1 - 2 = 7. Keep to both rules when moving a wing, an eye or
// a foot.
BlockModel Chick() {
    BlockModel m("Chick", 10, 11, 9);
    m.Ellipsoid(5, 3.6f, 4.5f, 4.4f, 3.6f, 4.0f, C::Yellow);
    m.Ellipsoid(5, 8.0f, 4.2f, 3.2f, 3.0f, 3.0f, C::Yellow);
    m.Box(4, 10, 4, 5, 10, 4, C::Yellow);  // a tuft
    m.Box(4, 6, 0, 5, 7, 1, C::Orange);    // the beak
    // The eye region is four cells deep because the head curves back from the front; a single
    // layer at z = 0 could miss its surface.
    m.Paint(2, 8, 0, 3, 9, 3, C::Dark);    // eyes
    m.Paint(6, 8, 0, 7, 9, 3, C::Dark);
    m.Ellipsoid(0.8f, 4, 4.5f, 1.2f, 2.2f, 2.4f, C::Yellow);  // wings
    m.Ellipsoid(9.2f, 4, 4.5f, 1.2f, 2.2f, 2.4f, C::Yellow);
    m.Box(2, 0, 2, 3, 0, 4, C::Orange);  // feet
    m.Box(6, 0, 2, 7, 0, 4, C::Orange);
    return m;
}

// Each layer is a full disc with a smaller disc removed, so the hole must be cut straight after
// its own layer is drawn.
BlockModel Donut() {
    BlockModel m("Donut", 15, 5, 15);
    // A ring of round cross-section with a wide hole: dough below, icing on top, sprinkles.
    for (int y = 0; y < 5; ++y) {
        // h runs from -0.8 at the bottom layer to 0.8 at the top. At y = 2 it is 0, so half is 2.6
        // and the ring spans radii 2.2 to 7.4; at y = 0 half is 1.8 and the ring spans 3.0 to 6.6.
        const float h = (y + 0.5f - 2.5f) / 2.5f;
        const float half = 2.0f * std::sqrt(std::max(0.0f, 1.0f - h * h)) + 0.6f;
        m.CylinderY(7.5f, 7.5f, 4.8f + half, y, y, y >= 3 ? C::Pink : C::Tan);
        m.CylinderY(7.5f, 7.5f, std::max(0.0f, 4.8f - half), y, y, C::Empty);
    }
    // The sprinkles lie on the top layer, where the ring spans radii 3.0 to 6.6 from the centre at
    // 7.5. A new one must keep within that band or it lands in the hole or off the edge.
    for (const auto& [x, z, c] : {std::tuple{2, 5, C::White}, {10, 2, C::Yellow}, {12, 9, C::LightBlue},
                                  {5, 12, C::White}, {8, 13, C::Yellow}, {2, 9, C::LightBlue}, {9, 1, C::White},
                                  {12, 5, C::White}})
        m.Paint(x, 4, z, x, 4, z, c);
    return m;
}

// Each eye is a white 2 x 2 x 2 block set into the top of the body. The pupil replaces its upper
// front cell on the outer side, x = 1 or x = 7, so it must follow the white.
BlockModel Frog() {
    BlockModel m("Frog", 9, 6, 8);
    m.Ellipsoid(4.5f, 2.5f, 4.0f, 4.5f, 2.5f, 4.0f, C::Green);
    m.Box(1, 4, 1, 2, 5, 2, C::White);
    m.Box(6, 4, 1, 7, 5, 2, C::White);
    m.Box(1, 5, 1, 1, 5, 1, C::Dark);
    m.Box(7, 5, 1, 7, 5, 1, C::Dark);
    // The mouth is painted two layers deep to follow the curve of the face; the last call then
    // darkens only the bottom layer.
    m.Paint(2, 1, 0, 6, 1, 1, C::Red);
    m.Paint(0, 0, 0, 8, 0, 7, C::DarkGreen);
    return m;
}

// The icing is an ellipsoid with its underside cut flat, resting on a round case four layers high.
BlockModel Cupcake() {
    BlockModel m("Cupcake", 8, 9, 8);
    m.CylinderY(4, 4, 3.0f, 0, 3, C::Blue);
    m.Ellipsoid(4, 5, 4, 4, 2.6f, 4, C::Pink);
    // The icing reaches down to 5 - 2.6 = 2.4, so layers 0..3 are cleared to remove its lower
    // bulge. The case stands in those same layers and has to be drawn after the cut.
    m.Box(0, 0, 0, 7, 3, 7, C::Empty);
    m.CylinderY(4, 4, 3.0f, 0, 3, C::Blue);
    // The cherry starts at 7.4 - 1.2 = 6.2, below the icing's top at 7.6, so the two overlap.
    m.Ellipsoid(4, 7.4f, 4, 1.2f, 1.2f, 1.2f, C::Red);
    return m;
}

// The fish lies along x with its head at x = 0. The body ends at 5 + 5 = 10, which is where the
// tail block begins.
BlockModel Fish() {
    BlockModel m("Fish", 12, 7, 4);
    m.Ellipsoid(5, 3.5f, 2, 5, 3.3f, 2, C::Orange);
    m.Box(10, 1, 1, 11, 5, 2, C::Orange);
    // Taking out the middle of the tail's first column separates the upper and lower lobes where
    // they meet the body.
    m.Box(10, 3, 1, 10, 3, 2, C::Empty);
    m.Paint(4, 0, 0, 5, 6, 3, C::White);
    m.Paint(2, 4, 0, 2, 4, 0, C::Dark);
    return m;
}

// The car's front is at x = 0, where the lamps are, and its length runs along x; All turns it so
// that the nose shows.
BlockModel Car() {
    BlockModel m("Car", 12, 6, 7);
    m.Box(0, 1, 0, 11, 3, 6, C::Red);
    m.Box(3, 4, 0, 8, 5, 6, C::Red);
    m.Box(4, 4, 0, 7, 5, 0, C::LightBlue);
    m.Box(3, 4, 1, 8, 5, 5, C::LightBlue);
    // This red core goes over the glass block and leaves its blue only at z = 1 and z = 5, just
    // inside the side panels.
    m.Box(3, 4, 2, 8, 5, 4, C::Red);
    m.Box(4, 4, 6, 7, 5, 6, C::LightBlue);
    // Each wheel pair is one block across the full width. It is drawn after the body so that it
    // also replaces the body's lowest row, y = 1, and looks set into it.
    m.Box(1, 0, 0, 2, 1, 6, C::Dark);
    m.Box(9, 0, 0, 10, 1, 6, C::Dark);
    m.Box(0, 2, 0, 0, 2, 1, C::Yellow);
    m.Box(0, 2, 5, 0, 2, 6, C::Yellow);
    return m;
}

// The belly is a separate white ellipsoid pushed to the front: it covers z from about -0.1 to 3.1,
// while the dark body begins at 0.1. It must follow the body, or the dark would hide it.
BlockModel Penguin() {
    BlockModel m("Penguin", 8, 11, 7);
    m.Ellipsoid(4, 4.5f, 3.5f, 3.8f, 4.5f, 3.4f, C::Dark);
    m.Ellipsoid(4, 9, 3.5f, 2.8f, 2.2f, 2.8f, C::Dark);
    m.Ellipsoid(4, 4.2f, 1.5f, 2.6f, 3.6f, 1.6f, C::White);
    m.Box(3, 8, 0, 4, 8, 1, C::Orange);
    m.Paint(2, 9, 0, 2, 9, 2, C::White);
    m.Paint(5, 9, 0, 5, 9, 2, C::White);
    // The feet mirror about the width of 8, so x = 1..3 pairs with 4..6 and they meet in the
    // middle.
    m.Box(1, 0, 1, 3, 0, 2, C::Orange);
    m.Box(4, 0, 1, 6, 0, 2, C::Orange);
    return m;
}

// The fillings have slightly different radii, 5.4 for green and yellow against 5.2 for brown and
// 5.0 for the bun, so that the thin layers poke out at the side.
BlockModel Burger() {
    BlockModel m("Burger", 11, 9, 11);
    m.CylinderY(5.5f, 5.5f, 5.0f, 0, 1, C::Tan);
    m.CylinderY(5.5f, 5.5f, 5.4f, 2, 2, C::Green);
    m.CylinderY(5.5f, 5.5f, 5.2f, 3, 4, C::Brown);
    m.CylinderY(5.5f, 5.5f, 5.4f, 5, 5, C::Yellow);
    m.Ellipsoid(5.5f, 6, 5.5f, 5.2f, 3, 5.2f, C::Tan);
    // The top bun's ellipsoid is centred at y = 6 and its lower half reaches down to y = 3.
    // Clearing y = 0..5 flattens it but also removes the bottom bun and fillings, so these are
    // drawn again below it.
    m.Box(0, 0, 0, 10, 5, 10, C::Empty);
    m.CylinderY(5.5f, 5.5f, 5.0f, 0, 1, C::Tan);
    m.CylinderY(5.5f, 5.5f, 5.4f, 2, 2, C::Green);
    m.CylinderY(5.5f, 5.5f, 5.2f, 3, 4, C::Brown);
    m.CylinderY(5.5f, 5.5f, 5.4f, 5, 5, C::Yellow);
    m.Paint(3, 8, 3, 3, 8, 3, C::Cream);
    m.Paint(7, 8, 6, 7, 8, 6, C::Cream);
    m.Paint(5, 7, 1, 5, 7, 1, C::Cream);
    return m;
}

BlockModel Pig() {
    BlockModel m("Pig", 10, 9, 13);
    m.Ellipsoid(5, 4.5f, 7.5f, 4.5f, 3.8f, 5.2f, C::Pink);
    m.Ellipsoid(5, 5.0f, 3.0f, 3.4f, 3.2f, 3.0f, C::Pink);
    m.Box(3, 3, 0, 6, 5, 0, C::Red);
    m.Box(4, 4, 0, 4, 4, 0, C::Dark);
    m.Box(2, 6, 1, 2, 6, 1, C::Dark);
    m.Box(7, 6, 1, 7, 6, 1, C::Dark);
    m.Box(2, 8, 2, 3, 8, 3, C::Red);
    m.Box(6, 8, 2, 7, 8, 3, C::Red);
    // Four legs of 2 x 2 cells, two layers high. The body's underside is at 4.5 - 3.8 = 0.7, so
    // the upper layer reaches into it.
    for (int x : {2, 6})
        for (int z : {4, 10}) m.Box(x, 0, z, x + 1, 1, z + 1, C::Red);
    return m;
}

// The cone widens from radius 0.6 at the tip to 0.6 + 6 * 0.45 = 3.3 at y = 6, a little under the
// first scoop's 3.6.
BlockModel IceCream() {
    BlockModel m("IceCream", 8, 14, 8);
    for (int y = 0; y < 7; ++y) m.CylinderY(4, 4, 0.6f + y * 0.45f, y, y, C::Tan);
    m.Ellipsoid(4, 8.5f, 4, 3.6f, 2.6f, 3.6f, C::Pink);
    // The white scoop starts at 9.3 and the pink one ends at 11.1. White is drawn later and so
    // wins the shared layers.
    m.Ellipsoid(4, 11.5f, 4, 2.8f, 2.2f, 2.8f, C::White);
    m.Box(3, 13, 3, 4, 13, 4, C::Red);
    return m;
}

// The cab fills x = 0..4 with its windscreen and lamps at x = 0, and the load begins at x = 5.
BlockModel Truck() {
    BlockModel m("Truck", 16, 9, 8);
    m.Box(0, 1, 0, 4, 6, 7, C::Blue);
    m.Box(1, 4, 0, 3, 5, 0, C::LightBlue);
    m.Box(1, 4, 7, 3, 5, 7, C::LightBlue);
    m.Box(0, 4, 1, 0, 5, 6, C::LightBlue);
    m.Box(5, 1, 0, 15, 8, 7, C::Orange);
    // The grey chassis recolours the load's lowest row, and the wheels then replace parts of that
    // row. Swapping the two steps would cut the tops off the wheels.
    m.Box(5, 1, 0, 15, 1, 7, C::Grey);
    for (int x : {1, 7, 12}) m.Box(x, 0, 0, x + 2, 1, 7, C::Dark);
    m.Box(0, 2, 1, 0, 2, 2, C::Yellow);
    m.Box(0, 2, 5, 0, 2, 6, C::Yellow);
    return m;
}

// The shell's lower edge is at 5.5 - 4.4 = 1.1, so it sinks into the foot, which fills y = 0..1,
// instead of balancing on it.
BlockModel Snail() {
    BlockModel m("Snail", 14, 10, 7);
    m.Box(0, 0, 1, 13, 1, 5, C::Tan);
    m.Box(0, 2, 2, 2, 5, 4, C::Tan);
    m.Box(0, 6, 2, 0, 7, 2, C::Tan);
    m.Box(2, 6, 2, 2, 7, 2, C::Tan);
    m.Box(0, 4, 1, 0, 4, 1, C::Dark);
    m.CylinderZ(8.5f, 5.5f, 4.4f, 0, 6, C::Purple);
    // Discs of radius 3.0 and then 1.5 over the purple shell leave rings of colour. They go from
    // large to small, on the two outer layers only, since a larger disc drawn later would cover
    // the smaller.
    m.CylinderZ(8.5f, 5.5f, 3.0f, 0, 0, C::Pink);
    m.CylinderZ(8.5f, 5.5f, 1.5f, 0, 0, C::Purple);
    m.CylinderZ(8.5f, 5.5f, 3.0f, 6, 6, C::Pink);
    m.CylinderZ(8.5f, 5.5f, 1.5f, 6, 6, C::Purple);
    return m;
}

// The centre at y = 8 is the top edge of the grid, so only the lower half of each circle falls
// inside and a half slice results.
BlockModel Watermelon() {
    BlockModel m("Watermelon", 14, 8, 5);
    m.CylinderZ(7, 8, 7.0f, 0, 4, C::DarkGreen);
    // Each smaller disc covers all but the outer 0.8 of the one before, leaving dark rind, pale
    // rind and flesh in that order from the outside.
    m.CylinderZ(7, 8, 6.2f, 0, 4, C::Green);
    m.CylinderZ(7, 8, 5.4f, 0, 4, C::Red);
    m.Box(0, 8, 0, 13, 15, 4, C::Empty);
    m.Paint(4, 5, 0, 4, 5, 0, C::Dark);
    m.Paint(7, 3, 0, 7, 3, 0, C::Dark);
    m.Paint(10, 5, 0, 10, 5, 0, C::Dark);
    m.Paint(5, 5, 4, 5, 5, 4, C::Dark);
    m.Paint(9, 4, 4, 9, 4, 4, C::Dark);
    m.Paint(2, 7, 0, 11, 7, 4, C::Red);
    return m;
}

// The nose cone narrows by 0.65 a layer, from 2.25 at y = 13 to 0.3 at y = 16, with a single block
// as the tip.
BlockModel Rocket() {
    BlockModel m("Rocket", 9, 18, 9);
    m.CylinderY(4.5f, 4.5f, 2.9f, 2, 12, C::White);
    for (int y = 13; y < 17; ++y) m.CylinderY(4.5f, 4.5f, 2.9f - (y - 12) * 0.65f, y, y, C::Red);
    m.Box(4, 17, 4, 4, 17, 4, C::Red);
    m.CylinderZ(4.5f, 9.5f, 1.3f, 0, 3, C::LightBlue);
    // Both fin slabs run straight through the middle, making a cross of four fins when seen from
    // above.
    m.Box(0, 0, 3, 8, 4, 5, C::Red);
    m.Box(3, 0, 0, 5, 4, 8, C::Red);
    // Drawing the tube again covers the fins and the window where they pass through it, leaving
    // fins only outside the hull. The window's disc at z = 1 then goes back on, so it has to come
    // after this.
    m.CylinderY(4.5f, 4.5f, 2.9f, 2, 12, C::White);
    m.CylinderZ(4.5f, 9.5f, 1.3f, 1, 1, C::LightBlue);
    m.Box(3, 0, 3, 5, 1, 5, C::Orange);
    m.Paint(0, 6, 0, 8, 6, 8, C::Blue);
    return m;
}

// The ears are orange blocks whose lower front cell is turned pink, at x = 2 on one side and x = 7
// on the other, mirrored about the width of 10.
BlockModel Cat() {
    BlockModel m("Cat", 10, 13, 9);
    m.Ellipsoid(5, 3.5f, 5, 4.2f, 3.5f, 4.0f, C::Orange);
    m.Ellipsoid(5, 8.5f, 4, 3.8f, 3.2f, 3.4f, C::Orange);
    m.Box(2, 11, 3, 3, 12, 4, C::Orange);
    m.Box(6, 11, 3, 7, 12, 4, C::Orange);
    m.Box(2, 11, 3, 2, 11, 3, C::Pink);
    m.Box(7, 11, 3, 7, 11, 3, C::Pink);
    m.Paint(3, 9, 0, 3, 9, 2, C::Green);
    m.Paint(6, 9, 0, 6, 9, 2, C::Green);
    // The white muzzle covers y = 7..8 and the pink nose then takes its upper row, so the order of
    // these two matters.
    m.Paint(4, 7, 0, 5, 8, 1, C::White);
    m.Paint(4, 8, 0, 5, 8, 1, C::Pink);
    m.Paint(0, 6, 0, 9, 6, 8, C::Cream);
    m.Box(8, 2, 8, 8, 8, 8, C::Orange);
    return m;
}

// The hull is two boxes, the upper one a cell wider on every side, with its top row recoloured as
// a white rim. The mast, flag and sails are one cell thick at z = 3.
BlockModel Sailboat() {
    BlockModel m("Sailboat", 16, 17, 7);
    m.Box(1, 0, 1, 14, 1, 5, C::Brown);
    m.Box(0, 2, 0, 15, 3, 6, C::Brown);
    m.Box(0, 3, 0, 15, 3, 6, C::White);
    m.Box(7, 4, 3, 7, 16, 3, C::Tan);
    // Integer division steps the sail's edge. At y = 5 it reaches x = 8 + 6 = 14, and at y = 15 it
    // is down to x = 8, right beside the mast at x = 7.
    for (int y = 5; y <= 15; ++y) m.Box(8, y, 3, 8 + (15 - y) * 6 / 10, y, 3, C::White);
    // The smaller sail mirrors the idea on the other side: x = 1..6 at y = 6, narrowing to x = 6
    // alone at y = 14.
    for (int y = 6; y <= 14; ++y) m.Box(6 - (14 - y) * 5 / 8, y, 3, 6, y, 3, C::Red);
    m.Box(7, 16, 3, 9, 16, 3, C::Yellow);
    return m;
}

// The arms at x = 0 and x = 11 are attached to the outside of the trunk, which fills x = 1..10.
BlockModel Robot() {
    BlockModel m("Robot", 12, 17, 7);
    m.Box(2, 0, 1, 4, 5, 5, C::Grey);
    m.Box(7, 0, 1, 9, 5, 5, C::Grey);
    m.Box(1, 6, 0, 10, 11, 6, C::Blue);
    m.Box(4, 8, 0, 7, 10, 0, C::Yellow);
    m.Box(0, 7, 2, 0, 11, 4, C::Grey);
    m.Box(11, 7, 2, 11, 11, 4, C::Grey);
    m.Box(3, 12, 1, 8, 15, 5, C::Grey);
    // The head starts at z = 1, one layer behind the chest's front, so the eyes and mouth are
    // placed at z = 1 to lie flush in its face.
    m.Box(4, 14, 1, 4, 14, 1, C::Red);
    m.Box(7, 14, 1, 7, 14, 1, C::Red);
    m.Box(4, 12, 1, 7, 12, 1, C::Dark);
    m.Box(5, 16, 3, 6, 16, 3, C::Red);
    return m;
}

// Two round tiers with a coloured top layer each; the upper one has radius 5.2, so its four
// candles stand well inside the edge.
BlockModel Cake() {
    BlockModel m("Cake", 15, 13, 15);
    m.CylinderY(7.5f, 7.5f, 7.3f, 0, 3, C::Pink);
    m.CylinderY(7.5f, 7.5f, 7.3f, 4, 4, C::White);
    m.CylinderY(7.5f, 7.5f, 5.2f, 5, 8, C::Cream);
    m.CylinderY(7.5f, 7.5f, 5.2f, 9, 9, C::Pink);
    for (int x : {5, 9})
        for (int z : {5, 9}) {
            m.Box(x, 10, z, x, 11, z, C::Blue);
            m.Box(x, 12, z, x, 12, z, C::Yellow);
        }
    // Stripes at x = 0, 3, 6, 9 and 12 are painted through the full depth, which shows them on the
    // front and the back alike. Keeping to y = 1..2 leaves the lower tier's rim pink.
    for (int k = 0; k < 15; k += 3) m.Paint(k, 1, 0, k, 2, 14, C::Red);
    return m;
}

// The house is one solid block with doors and windows replaced in its outer layers, so the colours
// go on after the walls.
BlockModel House() {
    BlockModel m("Cottage", 14, 15, 12);
    m.Box(0, 0, 0, 13, 7, 11, C::Cream);
    // The roof draws in by one cell on each side a layer, from x = 0..13 at y = 8 to a ridge of x
    // = 6..7 at y = 14.
    for (int y = 8; y < 15; ++y) m.Box(y - 8, y, 0, 13 - (y - 8), y, 11, C::Red);
    m.Box(2, 0, 0, 4, 4, 0, C::Brown);
    m.Box(8, 3, 0, 11, 5, 0, C::LightBlue);
    m.Box(8, 3, 11, 11, 5, 11, C::LightBlue);
    m.Box(0, 3, 4, 0, 5, 7, C::LightBlue);
    m.Box(13, 3, 4, 13, 5, 7, C::LightBlue);
    // At y = 11 the roof covers x = 3..10, so the chimney's first layer overlaps it at x = 10 and
    // is held there.
    m.Box(10, 11, 8, 11, 14, 9, C::Grey);
    // The green floor is drawn last and also replaces the bottom row of the door, which then shows
    // from y = 1 to 4.
    m.Box(0, 0, 0, 13, 0, 11, C::Green);
    return m;
}

// The body ends at x = 16 and the tail block starts at x = 15, overlapping it; the flukes follow
// at x = 18, wider across z than the tail.
BlockModel Whale() {
    BlockModel m("Whale", 20, 10, 11);
    m.Ellipsoid(8, 4.5f, 5.5f, 8, 4.5f, 5.2f, C::Blue);
    m.Box(15, 3, 4, 17, 5, 6, C::Blue);
    m.Box(18, 4, 2, 19, 6, 8, C::Blue);
    // The pale belly covers the lowest three layers over the whole length. The eye and the spout
    // come later and lie above it.
    m.Paint(0, 0, 0, 19, 2, 10, C::LightBlue);
    m.Paint(3, 5, 0, 3, 5, 2, C::Dark);
    m.Box(7, 9, 5, 7, 9, 5, C::White);
    m.Box(6, 9, 5, 6, 9, 5, C::White);
    m.Box(8, 9, 5, 8, 9, 5, C::White);
    return m;
}

// The tower tapers by 0.1 a layer, from radius 4.0 at y = 2 to 2.6 at y = 16, and the dark gallery
// above it widens again to 3.6.
BlockModel Lighthouse() {
    BlockModel m("Lighthouse", 11, 24, 11);
    m.Box(0, 0, 0, 10, 1, 10, C::Grey);
    // Integer division groups the layers in threes: y = 2..4 gives 0 and is red, y = 5..7 gives 1
    // and is white, and so on up to red at y = 14..16.
    for (int y = 2; y < 17; ++y) m.CylinderY(5.5f, 5.5f, 4.2f - y * 0.1f, y, y, ((y - 2) / 3) % 2 ? C::White : C::Red);
    m.CylinderY(5.5f, 5.5f, 3.6f, 17, 17, C::Dark);
    m.CylinderY(5.5f, 5.5f, 2.6f, 18, 20, C::Yellow);
    m.CylinderY(5.5f, 5.5f, 3.0f, 21, 21, C::Red);
    m.CylinderY(5.5f, 5.5f, 1.8f, 22, 22, C::Red);
    m.Box(5, 23, 5, 5, 23, 5, C::Dark);
    m.Box(5, 2, 0, 5, 4, 2, C::Brown);
    return m;
}

// The tan belly and muzzle are ellipsoids pushed towards the front, so they bulge out of the brown
// body and must be drawn after it.
BlockModel Teddy() {
    BlockModel m("Teddy", 14, 17, 10);
    m.Ellipsoid(7, 5, 5, 5, 5, 4.5f, C::Brown);
    m.Ellipsoid(7, 5, 2.5f, 3, 3.5f, 2.2f, C::Tan);
    m.Ellipsoid(7, 12.5f, 5, 4, 3.6f, 3.6f, C::Brown);
    m.Ellipsoid(3.5f, 15.5f, 5, 1.6f, 1.6f, 1.2f, C::Brown);
    m.Ellipsoid(10.5f, 15.5f, 5, 1.6f, 1.6f, 1.2f, C::Brown);
    m.Ellipsoid(7, 11.5f, 2, 1.8f, 1.4f, 1.2f, C::Tan);
    m.Box(7, 12, 0, 7, 12, 1, C::Dark);
    m.Paint(5, 13, 0, 5, 13, 3, C::Dark);
    m.Paint(9, 13, 0, 9, 13, 3, C::Dark);
    m.Ellipsoid(2, 7, 5, 1.8f, 3, 1.8f, C::Brown);
    m.Ellipsoid(12, 7, 5, 1.8f, 3, 1.8f, C::Brown);
    // The scarf is limited to x = 4..10 instead of the full width, so that its red does not reach
    // the arms, which share this layer.
    m.Paint(4, 9, 0, 10, 9, 9, C::Red);
    m.Paint(3, 15, 0, 3, 15, 4, C::Pink);   // inner ears
    m.Paint(10, 15, 0, 10, 15, 4, C::Pink);
    m.Paint(6, 2, 0, 8, 3, 2, C::Blue);     // a patch on the tummy
    return m;
}

// The bus faces x = 0, where its windscreen and lamps are. The white roof is inset by one cell all
// round.
BlockModel Bus() {
    BlockModel m("Bus", 22, 11, 9);
    m.Box(0, 1, 0, 21, 9, 8, C::Yellow);
    // Windows three cells wide at a step of four leave one yellow pillar between them: x = 2..4,
    // 6..8 and on to 18..20, on both long sides.
    for (int x = 2; x < 20; x += 4) {
        m.Box(x, 5, 0, x + 2, 7, 0, C::LightBlue);
        m.Box(x, 5, 8, x + 2, 7, 8, C::LightBlue);
    }
    m.Box(0, 5, 1, 0, 8, 7, C::LightBlue);
    m.Paint(0, 3, 0, 21, 3, 8, C::Dark);
    m.Box(1, 10, 1, 20, 10, 7, C::White);
    for (int x : {2, 16}) m.Box(x, 0, 0, x + 3, 1, 8, C::Dark);
    m.Box(0, 2, 1, 0, 2, 2, C::White);
    m.Box(0, 2, 6, 0, 2, 7, C::White);
    return m;
}

// The walls fill the whole ground plan and the towers rise out of the corners, each 5 x 5 cells;
// 17 + 4 = 21 and 9 + 4 = 13 put the far ones flush with the grid's edge.
BlockModel Castle() {
    BlockModel m("Castle", 22, 18, 14);
    m.Box(0, 0, 0, 21, 9, 13, C::Grey);
    for (int x : {0, 17})
        for (int z : {0, 9}) {
            m.Box(x, 0, z, x + 4, 13, z + 4, C::Grey);
            // k = 0, 2, 4 along all four sides puts a battlement on each corner and on the middle
            // of each side. The corners are set twice with the same colour, so a tower has eight.
            for (int k = 0; k < 5; k += 2) {
                m.Box(x + k, 14, z, x + k, 14, z, C::Grey);
                m.Box(x + k, 14, z + 4, x + k, 14, z + 4, C::Grey);
                m.Box(x, 14, z + k, x, 14, z + k, C::Grey);
                m.Box(x + 4, 14, z + k, x + 4, 14, z + k, C::Grey);
            }
        }
    // Between the towers the wall's battlements stand on every other cell, x = 5, 7, up to 15, on
    // the front and back walls.
    for (int x = 5; x <= 16; x += 2) {
        m.Box(x, 10, 0, x, 10, 0, C::Grey);
        m.Box(x, 10, 13, x, 10, 13, C::Grey);
    }
    m.Box(8, 0, 0, 13, 6, 0, C::Brown);
    m.Box(9, 7, 0, 12, 7, 0, C::Brown);
    m.Box(2, 9, 0, 2, 11, 0, C::Dark);
    m.Box(19, 9, 0, 19, 11, 0, C::Dark);
    m.Box(10, 10, 6, 10, 17, 6, C::Brown);
    m.Box(11, 15, 6, 13, 17, 6, C::Red);
    // Painting the ground layer after the gate turns the gate's bottom row green too.
    m.Paint(0, 0, 0, 21, 0, 13, C::DarkGreen);
    for (int x : {6, 14}) m.Box(x, 5, 0, x + 1, 8, 0, C::Blue);  // banners over the gate
    return m;
}

// The boiler lies along x, centred at y = 6 and z = 4.5, and its underside at 2.2 dips into the
// dark frame's top layer. The cab follows at x = 15.
BlockModel Train() {
    BlockModel m("Train", 24, 13, 9);
    m.Box(0, 1, 1, 23, 2, 7, C::Dark);
    m.CylinderX(6, 4.5f, 3.8f, 1, 14, C::Green);
    m.Box(15, 3, 0, 22, 11, 8, C::Red);
    m.Box(16, 7, 0, 21, 9, 0, C::LightBlue);
    m.Box(16, 7, 8, 21, 9, 8, C::LightBlue);
    m.Box(14, 12, 0, 23, 12, 8, C::Dark);
    m.Box(3, 10, 3, 5, 12, 5, C::Dark);
    m.Box(0, 4, 3, 0, 6, 5, C::Yellow);
    // Each wheel pair spans the full width and so crosses the frame.
    for (int x : {2, 7, 12, 18}) m.Box(x, 0, 0, x + 2, 2, 8, C::Red);
    // This darkens the inner part of y = 1 again, at z = 2..6, so that red is left there only
    // towards the outside.
    m.Paint(0, 1, 2, 23, 1, 6, C::Dark);
    m.Paint(1, 3, 0, 14, 3, 8, C::Yellow);
    return m;
}

// Eight arms stand around the head. They reach up to 3.5 + 4.0 = 7.5, while the head's underside
// is at 5.0, so each one overlaps in height with the head.
BlockModel Octopus() {
    BlockModel m("Octopus", 18, 16, 18);
    m.Ellipsoid(9, 10.5f, 9, 6.5f, 5.5f, 6.5f, C::Purple);
    for (int k = 0; k < 8; ++k) {
        // 0.785 is an eighth of a turn in radians. The arm stands 6 from the centre and its pink
        // tip 8 from it at the same angle, so both must use the same a.
        const float a = k * 0.785f;
        const float cx = 9 + 6.0f * std::cos(a), cz = 9 + 6.0f * std::sin(a);
        m.Ellipsoid(cx, 3.5f, cz, 1.7f, 4.0f, 1.7f, C::Purple);
        m.Ellipsoid(9 + 8.0f * std::cos(a), 1.0f, 9 + 8.0f * std::sin(a), 1.3f, 1.2f, 1.3f, C::Pink);
    }
    m.Box(6, 11, 0, 7, 12, 3, C::White);
    m.Box(11, 11, 0, 12, 12, 3, C::White);
    // The pupils take the outer lower cell of each white eye block and reach five layers deep, so
    // the colour follows the front however far the eye sticks out.
    m.Paint(6, 11, 0, 6, 11, 4, C::Dark);
    m.Paint(12, 11, 0, 12, 11, 4, C::Dark);
    m.Paint(8, 9, 0, 10, 9, 3, C::Red);  // a smile
    for (const auto& [x, y] : {std::pair{5, 14}, {12, 14}, {9, 15}, {4, 11}, {14, 11}})
        m.Paint(x, y, 0, x, y, 17, C::Yellow);  // spots all round
    return m;
}

// Unlike the other vehicles this one faces the far end, x = 19, where its lamps are; All therefore
// gives it a yaw of the opposite sign.
BlockModel Tractor() {
    BlockModel m("Tractor", 20, 15, 12);
    m.Box(5, 3, 2, 19, 7, 9, C::Green);
    m.Box(0, 3, 3, 6, 11, 8, C::Green);
    m.Box(1, 8, 3, 5, 10, 3, C::LightBlue);
    m.Box(1, 8, 8, 5, 10, 8, C::LightBlue);
    m.Box(0, 12, 2, 6, 12, 9, C::Yellow);
    m.Box(14, 8, 5, 14, 10, 5, C::Dark);
    // The rear wheels have radius 4.4 at height 4.5 and the front ones 2.5 at 2.5, so both touch
    // the ground at about y = 0. Change a radius and its centre height together.
    m.CylinderZ(3.5f, 4.5f, 4.4f, 0, 2, C::Dark);
    m.CylinderZ(3.5f, 4.5f, 4.4f, 9, 11, C::Dark);
    // The hubs are set in the outermost layers only, z = 0 and z = 11, and have to follow the dark
    // wheels.
    m.CylinderZ(3.5f, 4.5f, 1.5f, 0, 0, C::Yellow);
    m.CylinderZ(3.5f, 4.5f, 1.5f, 11, 11, C::Yellow);
    m.CylinderZ(16.5f, 2.5f, 2.5f, 0, 2, C::Dark);
    m.CylinderZ(16.5f, 2.5f, 2.5f, 9, 11, C::Dark);
    m.Box(19, 5, 3, 19, 5, 4, C::Yellow);
    m.Box(19, 5, 7, 19, 5, 8, C::Yellow);
    return m;
}

// The tower tapers from radius 5.0 to 2.75 at y = 15; the cap starts wider, at 3.6, and closes to
// 1.2 at y = 19.
BlockModel Windmill() {
    BlockModel m("Windmill", 21, 26, 10);
    for (int y = 0; y < 16; ++y) m.CylinderY(10.5f, 6, 5.0f - y * 0.15f, y, y, C::Cream);
    for (int y = 16; y < 20; ++y) m.CylinderY(10.5f, 6, 3.6f - (y - 16) * 0.8f, y, y, C::Red);
    m.Box(9, 0, 1, 11, 3, 1, C::Brown);
    m.Box(9, 8, 1, 11, 10, 1, C::LightBlue);
    m.Box(10, 14, 0, 10, 14, 1, C::Dark);
    // Four diagonal arms leave the hub at (10, 14). At k = 10 they reach x = 0 and 20 and y = 4
    // and 24, which is the full width of the grid.
    for (int k = 1; k <= 10; ++k) {
        m.Box(10 - k, 14 - k, 0, 10 - k, 14 - k, 0, C::White);
        m.Box(10 + k, 14 + k, 0, 10 + k, 14 + k, 0, C::White);
        m.Box(10 - k, 14 + k, 0, 10 - k, 14 + k, 0, C::White);
        m.Box(10 + k, 14 - k, 0, 10 + k, 14 - k, 0, C::White);
        // Diagonal neighbours meet only along an edge. From k = 4 on, a tan cell fills the corner
        // between this cell and the previous one, sharing a face with both, on the same turning
        // side of each arm.
        if (k >= 4) {
            m.Box(10 - k + 1, 14 - k, 0, 10 - k + 1, 14 - k, 0, C::Tan);
            m.Box(10 + k - 1, 14 + k, 0, 10 + k - 1, 14 + k, 0, C::Tan);
            m.Box(10 - k, 14 + k - 1, 0, 10 - k, 14 + k - 1, 0, C::Tan);
            m.Box(10 + k, 14 - k + 1, 0, 10 + k, 14 - k + 1, 0, C::Tan);
        }
    }
    m.Paint(0, 0, 0, 20, 0, 9, C::Green);
    return m;
}

// The fuselage runs along z with its nose at z = 0. Positions mirror about x = 15, the middle of a
// grid 30 wide, which is why the wings run from 15 - reach to 14 + reach.
BlockModel Airplane() {
    BlockModel m("Airplane", 30, 10, 22);
    m.CylinderZ(15, 5, 2.6f, 1, 20, C::White);
    m.CylinderZ(15, 5, 1.6f, 0, 0, C::Red);           // the nose
    for (int z = 7; z <= 12; ++z) {                   // swept wings
        // The wing covers x = 1..28 at z = 7 and shrinks by one cell a side with each layer, to x
        // = 6..23 at z = 12.
        const int reach = 14 - (z - 7);
        m.Box(15 - reach, 4, z, 14 + reach, 5, z, C::Blue);
    }
    m.Box(9, 5, 18, 20, 5, 21, C::Blue);              // tailplane
    m.Box(14, 6, 17, 15, 9, 21, C::Red);              // fin
    m.Paint(13, 6, 1, 16, 7, 4, C::LightBlue);        // cockpit
    m.Box(6, 2, 9, 8, 3, 11, C::Grey);                // engines
    m.Box(21, 2, 9, 23, 3, 11, C::Grey);
    return m;
}

// The nave starts at z = 4 and the tower covers z = 0..5. The tower is drawn later, so where the
// two overlap its white replaces the blue roof.
BlockModel Church() {
    BlockModel m("Chapel", 16, 30, 20);
    m.Box(0, 0, 4, 15, 9, 19, C::White);
    for (int y = 10; y < 17; ++y) m.Box(y - 10, y, 4, 15 - (y - 10), y, 19, C::Blue);
    m.Box(4, 0, 0, 11, 18, 5, C::White);
    // The spire narrows to the cross's foot, so nothing floats above it.
    for (int y = 19; y < 28; ++y) {
        const int k = std::min(3, (y - 19) / 2);
        m.Box(4 + k, y, k, 11 - k, y, 5 - k, C::Blue);
    }
    m.Box(7, 28, 2, 8, 29, 3, C::Yellow);
    m.Box(6, 0, 0, 9, 5, 0, C::Brown);
    m.Box(7, 10, 0, 8, 13, 0, C::Yellow);
    // Three windows a side, at z = 8..9, 12..13 and 16..17, set into the outer wall layers x = 0
    // and x = 15.
    for (int z = 8; z < 18; z += 4) {
        m.Box(0, 4, z, 0, 7, z + 1, C::LightBlue);
        m.Box(15, 4, z, 15, 7, z + 1, C::LightBlue);
    }
    m.Paint(0, 0, 0, 15, 0, 19, C::Green);
    return m;
}


BlockModel Strawberry() {
    BlockModel m("Strawberry", 9, 11, 9);
    for (int y = 0; y < 9; ++y) m.CylinderY(4.5f, 4.5f, 1.2f + 3.3f * std::sqrt(y / 8.0f), y, y, C::Red);
    for (int y = 1; y < 9; y += 2)
        for (int k = 0; k < 8; ++k) {
            const float a = k * 0.785f + y * 0.4f;
            // The seeds use the layer's radius less 0.2, so that after truncation to a cell they
            // fall on the outer skin and not just beyond it. Changing the body's formula means
            // changing this one too.
            const float r = 1.0f + 3.3f * std::sqrt(y / 8.0f);
            const int x = static_cast<int>(4.5f + r * std::cos(a)), z = static_cast<int>(4.5f + r * std::sin(a));
            m.Paint(x, y, z, x, y, z, C::Yellow);
        }
    m.Ellipsoid(4.5f, 9.2f, 4.5f, 4.0f, 0.8f, 4.0f, C::Green);
    m.Box(4, 9, 4, 4, 10, 4, C::Green);
    return m;
}

// The fruits stand apart, one centred at x = 3 and the other at x = 9, and the stalks lean inwards
// to join them.
BlockModel Cherries() {
    BlockModel m("Cherries", 12, 13, 6);
    m.Ellipsoid(3, 3, 3, 3, 3, 3, C::Red);
    m.Ellipsoid(9, 3.5f, 3, 3, 3, 3, C::Red);
    // Dividing by two moves each stalk one cell inwards every second layer: the left one goes 3,
    // 3, 4, 4, 5 and the right one 9, 9, 8, 8, 7, ending under the brown bar at x = 5..7.
    for (int y = 6; y < 11; ++y) {
        m.Box(3 + (y - 6) / 2, y, 3, 3 + (y - 6) / 2, y, 3, C::Green);
        m.Box(9 - (y - 6) / 2, y, 3, 9 - (y - 6) / 2, y, 3, C::Green);
    }
    m.Box(5, 11, 3, 7, 11, 3, C::Brown);
    m.Ellipsoid(8.5f, 11.5f, 3, 2.5f, 1.2f, 1, C::DarkGreen);
    m.Paint(2, 4, 0, 2, 4, 0, C::White);
    m.Paint(8, 5, 0, 8, 5, 0, C::White);
    return m;
}

// Two ellipsoids form the lobes and a stepped wedge the point below them.
BlockModel Heart() {
    BlockModel m("Heart", 14, 13, 5);
    m.Ellipsoid(4, 9, 2.5f, 3.8f, 3.6f, 2.5f, C::Red);
    m.Ellipsoid(10, 9, 2.5f, 3.8f, 3.6f, 2.5f, C::Red);
    for (int y = 0; y < 9; ++y) {
        // The wedge is x = 6..7 at y = 0. At y = 8, half is 56 / 9 = 6, so it spans x = 0..13, the
        // whole width, just under the centres of the lobes.
        const int half = (y * 7) / 9;
        m.Box(7 - half - 1, y, 0, 6 + half + 1, y, 4, C::Red);
    }
    m.Paint(2, 9, 0, 3, 11, 1, C::Pink);
    return m;
}

// The root widens evenly from radius 0.7 at the tip to 3.7 at y = 10, and the leaves start on the
// layer above.
BlockModel Carrot() {
    BlockModel m("Carrot", 8, 16, 8);
    for (int y = 0; y < 11; ++y) m.CylinderY(4, 4, 0.7f + y * 0.3f, y, y, C::Orange);
    for (int y = 2; y < 11; y += 3) m.Paint(0, y, 0, 7, y, 1, C::Brown);
    // Three leaves at x = 2, 4 and 6; the middle one is one cell taller than its neighbours,
    // ending at y = 15 instead of 14.
    for (int k = 0; k < 3; ++k) m.Box(2 + 2 * k, 11, 3, 2 + 2 * k, 15 - (k == 1 ? 0 : 1), 4, C::Green);
    return m;
}

// Head and body overlap in height, from y = 6.0 to 7.6, so that they hold together.
BlockModel Bunny() {
    BlockModel m("Bunny", 10, 17, 9);
    m.Ellipsoid(5, 3.8f, 5, 4.4f, 3.8f, 4.0f, C::White);
    m.Ellipsoid(5, 9.0f, 4.2f, 3.3f, 3.0f, 3.0f, C::White);
    m.Ellipsoid(3.3f, 14, 4.5f, 1.2f, 3.2f, 1.0f, C::White);
    m.Ellipsoid(6.7f, 14, 4.5f, 1.2f, 3.2f, 1.0f, C::White);
    // The ears reach from z = 3.5 to 5.5. Painting stops at z = 4, so the inside shows pink from
    // the front while the back of the ear stays white.
    m.Paint(3, 13, 0, 3, 15, 4, C::Pink);
    m.Paint(6, 13, 0, 6, 15, 4, C::Pink);
    m.Paint(3, 9, 0, 3, 10, 3, C::Dark);
    m.Paint(6, 9, 0, 6, 10, 3, C::Dark);
    m.Paint(4, 8, 0, 5, 8, 2, C::Pink);
    m.Box(2, 0, 1, 3, 1, 2, C::Pink);
    m.Box(6, 0, 1, 7, 1, 2, C::Pink);
    return m;
}

// The dark head is drawn after the body and wins the cells they share. The dark line down the back
// begins at z = 4 for that reason: in front of it lies the head.
BlockModel Ladybug() {
    BlockModel m("Ladybug", 11, 7, 13);
    m.Ellipsoid(5.5f, 2.5f, 7.5f, 5.2f, 3.5f, 5.4f, C::Red);
    m.Box(0, 0, 0, 10, 0, 12, C::Empty);
    m.Ellipsoid(5.5f, 2.5f, 7.5f, 5.2f, 3.5f, 5.4f, C::Red);
    m.Ellipsoid(5.5f, 2.2f, 2.0f, 2.6f, 2.0f, 2.0f, C::Dark);
    m.Paint(5, 0, 4, 5, 6, 12, C::Dark);
    // Each spot is 2 x 2 cells seen from above. Painting only y = 3..6 puts it on the dome and
    // leaves the lower rim red.
    for (const auto& [x, z] : {std::pair{2, 6}, {8, 6}, {2, 10}, {8, 10}, {3, 8}, {7, 8}})
        m.Paint(x - 1, 3, z, x, 6, z + 1, C::Dark);
    m.Paint(4, 2, 0, 4, 3, 1, C::White);
    m.Paint(6, 2, 0, 6, 3, 1, C::White);
    return m;
}

// The body lies along x with the head at x = 0 and the sting at the far end.
BlockModel Bee() {
    BlockModel m("Bee", 16, 12, 10);
    m.Ellipsoid(8, 5, 5, 5.5f, 4.2f, 4.2f, C::Yellow);
    // Stripes at x = 6, 9 and 12 cut through the full height and depth. They have to be painted
    // before the wings exist, since the wings cover the same x range and would be striped as well.
    for (int x = 6; x <= 12; x += 3) m.Paint(x, 0, 0, x, 11, 9, C::Dark);
    m.Ellipsoid(2.5f, 6, 5, 2.5f, 2.5f, 2.5f, C::Dark);
    m.Paint(1, 6, 0, 1, 7, 3, C::White);
    m.Ellipsoid(6.5f, 10.5f, 5, 2.2f, 1.5f, 3.0f, C::LightBlue);
    m.Ellipsoid(10.5f, 10.5f, 5, 2.2f, 1.5f, 3.0f, C::LightBlue);
    m.Box(14, 5, 5, 15, 5, 5, C::Dark);
    return m;
}

// A solid cylinder is filled with coffee of radius 3.6 inside the outer 4.6, leaving a wall about
// one cell thick.
BlockModel Mug() {
    BlockModel m("Mug", 14, 12, 10);
    m.CylinderY(5, 5, 4.6f, 0, 11, C::Blue);
    m.CylinderY(5, 5, 3.6f, 8, 11, C::Brown);
    // Emptying the top layer inside the wall lowers the coffee to y = 10, one cell below the rim.
    m.CylinderY(5, 5, 3.6f, 11, 11, C::Empty);
    m.Box(10, 2, 4, 13, 9, 5, C::Blue);
    // The opening removes x = 10..11 at y = 4..7 from the handle block, leaving an upper and a
    // lower bar joined at x = 12..13.
    m.Box(10, 4, 4, 11, 7, 5, C::Empty);
    // The band stops at x = 9 so that the handle, which starts at x = 10, stays blue.
    m.Paint(0, 4, 0, 9, 5, 9, C::White);
    return m;
}

// The fruit is an ellipsoid twelve layers high with a crown of leaves on the seven layers above.
BlockModel Pineapple() {
    BlockModel m("Pineapple", 10, 19, 10);
    m.Ellipsoid(5, 6, 5, 4.8f, 6, 4.8f, C::Yellow);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z)
                if ((x + y + z) % 4 == 0 && (x - y + z + 40) % 4 == 0) m.Paint(x, y, z, x, y, z, C::Brown);
    for (int y = 12; y < 19; ++y) {
        const float r = 2.8f - (y - 12) * 0.35f;
        for (int k = 0; k < 4; ++k) {
            // Four leaves stand a quarter turn apart, and odd layers are turned by a further
            // eighth, so the blades alternate on the way up.
            const float a = k * 1.571f + (y % 2) * 0.785f;
            const int x = static_cast<int>(5 + r * std::cos(a)), z = static_cast<int>(5 + r * std::sin(a));
            m.Box(x, y, z, x, y, z, (y % 3) ? C::Green : C::DarkGreen);
        }
        // The solid 2 x 2 core runs through all the leaf layers and keeps the crown in one piece.
        m.Box(4, y, 4, 5, y, 5, C::Green);
    }
    return m;
}

// The beak at z = 0..1 meets the head, whose front is at 4.5 - 3.3 = 1.2. The wings mirror about
// the width of 12, at x = 1 and x = 11.
BlockModel Duck() {
    BlockModel m("RubberDuck", 12, 12, 14);
    m.Ellipsoid(6, 3.5f, 8, 5.5f, 3.5f, 6, C::Yellow);
    // The tail block rises to y = 7 at the back, so it shows above the body, which ends at 3.5 +
    // 3.5 = 7.0.
    m.Box(4, 5, 11, 7, 7, 13, C::Yellow);  // the tail
    m.Ellipsoid(6, 8.5f, 4.5f, 3.3f, 3.3f, 3.3f, C::Yellow);
    m.Box(4, 7, 0, 7, 8, 1, C::Orange);
    m.Paint(3, 9, 1, 3, 10, 3, C::Dark);
    m.Paint(8, 9, 1, 8, 10, 3, C::Dark);
    m.Ellipsoid(1, 4, 8, 1.2f, 2, 3, C::Yellow);
    m.Ellipsoid(11, 4, 8, 1.2f, 2, 3, C::Yellow);
    return m;
}

// The shell's colours go on before the head and legs are drawn, so that these stay green even
// where the yellow rim passes through their layers.
BlockModel Turtle() {
    BlockModel m("Turtle", 14, 8, 16);
    m.Ellipsoid(7, 2.5f, 8.5f, 6.2f, 4.5f, 6.5f, C::DarkGreen);
    m.Box(0, 0, 0, 13, 0, 15, C::Empty);
    m.Ellipsoid(7, 2.5f, 8.5f, 6.2f, 4.5f, 6.5f, C::DarkGreen);
    // Dividing x and z by three makes plates of 3 x 3 cells, and the parity of the sum turns them
    // into a chequerboard. Only y = 4..7 is painted, so the pattern stays on the upper shell.
    for (int x = 1; x < 14; ++x)
        for (int z = 2; z < 16; ++z)
            if ((x / 3 + z / 3) % 2 == 0) m.Paint(x, 4, z, x, 7, z, C::Brown);
    m.Paint(0, 1, 0, 13, 1, 15, C::Yellow);
    m.Ellipsoid(7, 3, 1.5f, 2, 2, 2, C::Green);
    m.Paint(6, 3, 0, 6, 4, 0, C::Dark);
    m.Paint(8, 3, 0, 8, 4, 0, C::Dark);
    for (int x : {2, 10})
        for (int z : {4, 12}) m.Box(x, 0, z, x + 1, 1, z + 1, C::Green);
    return m;
}

// The belly and the eye discs are shallow ellipsoids near the front. The white discs follow the
// belly and the dark pupils follow the discs, each lying on top of the last.
BlockModel Owl() {
    BlockModel m("Owl", 12, 15, 10);
    m.Ellipsoid(6, 6.5f, 5, 5.5f, 6.5f, 4.5f, C::Brown);
    m.Ellipsoid(6, 5, 2, 3.5f, 4, 2, C::Tan);
    m.Ellipsoid(3.5f, 10, 1.5f, 2.2f, 2.2f, 1.5f, C::White);
    m.Ellipsoid(8.5f, 10, 1.5f, 2.2f, 2.2f, 1.5f, C::White);
    m.Paint(3, 9, 0, 4, 10, 1, C::Dark);
    m.Paint(7, 9, 0, 8, 10, 1, C::Dark);
    m.Box(5, 7, 0, 6, 8, 1, C::Yellow);
    m.Box(1, 13, 4, 2, 14, 5, C::Brown);
    m.Box(9, 13, 4, 10, 14, 5, C::Brown);
    m.Box(3, 0, 2, 4, 0, 3, C::Yellow);
    m.Box(7, 0, 2, 8, 0, 3, C::Yellow);
    return m;
}

// The pot's top layer is first widened to radius 4.0 as a rim and then filled with brown to radius
// 3.0, so the soil lies level with the rim and the stem starts one layer higher.
BlockModel Cactus() {
    BlockModel m("Cactus", 13, 20, 8);
    m.CylinderY(6.5f, 4, 3.8f, 0, 4, C::Red);
    m.CylinderY(6.5f, 4, 4.0f, 4, 4, C::Red);
    m.CylinderY(6.5f, 4, 3.0f, 4, 4, C::Brown);
    m.CylinderY(6.5f, 4, 2.2f, 5, 17, C::Green);
    // Each arm is a level piece joined to the stem and an upright one at its outer end. They share
    // a layer, y = 10 on the left and y = 12 on the right, which keeps the bend solid.
    m.Box(1, 9, 3, 4, 10, 4, C::Green);
    m.Box(1, 10, 3, 2, 14, 4, C::Green);
    m.Box(9, 11, 3, 11, 12, 4, C::Green);
    m.Box(10, 12, 3, 11, 16, 4, C::Green);
    m.Box(5, 18, 3, 7, 19, 4, C::Pink);
    m.Box(6, 19, 3, 6, 19, 4, C::Yellow);
    return m;
}

// The sides lean in by seven cells over ten layers: x = 0..15 at y = 0 and, with 9 * 7 / 10 = 6, x
// = 6..9 at y = 9. Two layers at a time share a colour, starting with red. The ridge pole lies
// above, at y = 10.
BlockModel Tent() {
    BlockModel m("Tent", 16, 11, 14);
    for (int y = 0; y < 10; ++y) m.Box(y * 7 / 10, y, 0, 15 - y * 7 / 10, y, 13, ((y / 2) % 2) ? C::White : C::Red);
    m.Box(0, 0, 0, 15, 8, 13, C::Empty);
    for (int y = 0; y < 10; ++y) m.Box(y * 7 / 10, y, 0, 15 - y * 7 / 10, y, 13, ((y / 2) % 2) ? C::White : C::Red);
    m.Box(6, 0, 0, 9, 5, 0, C::Dark);
    m.Box(7, 10, 0, 8, 10, 13, C::Brown);
    m.Box(7, 10, 0, 7, 10, 0, C::Yellow);
    return m;
}

// The ring is a cylinder of radius 7.6 hollowed to 6.2. The hollow starts at y = 1, so the bottom
// layer remains as a floor.
BlockModel Crown() {
    BlockModel m("Crown", 16, 12, 16);
    m.CylinderY(8, 8, 7.6f, 0, 6, C::Yellow);
    m.CylinderY(8, 8, 6.2f, 1, 11, C::Empty);
    for (int k = 0; k < 8; ++k) {
        const float a = k * 0.785f;
        // The points stand 6.8 from the centre, between the inner and outer radius, and their
        // lower ends at y = 6 meet the top layer of the ring.
        const float cx = 8 + 6.8f * std::cos(a), cz = 8 + 6.8f * std::sin(a);
        m.Ellipsoid(cx, 8.5f, cz, 1.3f, 2.5f, 1.3f, C::Yellow);
        m.Ellipsoid(cx, 11, cz, 0.9f, 0.9f, 0.9f, C::White);
    }
    m.Paint(0, 2, 0, 15, 4, 15, C::Red);
    // The blue stones replace parts of the red band just painted, two cells wide at x = 2, 6, 10
    // and 14, on the front and the back.
    for (int x = 2; x < 16; x += 4) m.Paint(x, 2, 0, x + 1, 4, 15, C::Blue);
    return m;
}

// The canopy is the part of an ellipsoid above y = 7; everything below is cleared before the stick
// is drawn, since the cut would remove it.
BlockModel Umbrella() {
    BlockModel m("Umbrella", 17, 15, 17);
    m.Ellipsoid(8.5f, 7, 8.5f, 8.5f, 7.5f, 8.5f, C::Red);
    m.Box(0, 0, 0, 16, 7, 16, C::Empty);
    for (int x = 0; x < 17; ++x)
        for (int z = 0; z < 17; ++z) {
            const float a = std::atan2(z - 8.0f, x - 8.0f);
            // Adding half a turn makes the angle positive, and sectors of 0.785 radians number it
            // 0 to 7. Odd sectors turn white, giving eight panels of alternating colour.
            if (static_cast<int>(std::floor((a + 3.1416f) / 0.785f)) % 2) m.Paint(x, 8, z, x, 14, z, C::White);
        }
    m.Box(8, 0, 8, 8, 7, 8, C::Brown);
    m.Box(9, 0, 8, 10, 0, 8, C::Brown);
    m.Box(10, 1, 8, 10, 1, 8, C::Brown);
    m.Box(8, 15, 8, 8, 15, 8, C::Brown);
    return m;
}

// The nose points to x = 0. The glass is an ellipsoid reaching to 4.5 - 3 = 1.5, a little ahead of
// the red body at 2, and it has to be drawn after the body to show.
BlockModel Helicopter() {
    BlockModel m("Helicopter", 26, 13, 12);
    m.Ellipsoid(8, 5.5f, 6, 6, 4.5f, 4.5f, C::Red);
    m.Box(13, 5, 5, 23, 6, 6, C::Red);
    m.Box(22, 6, 5, 23, 9, 6, C::Red);
    m.Ellipsoid(4.5f, 6.5f, 6, 3, 3, 3.8f, C::LightBlue);
    m.Box(8, 10, 5, 8, 11, 6, C::Grey);
    // Two crossed bars make the rotor. The mast's two layers at y = 10..11 bridge the gap from the
    // body's top at y = 10 to the blades at y = 12.
    m.Box(0, 12, 5, 17, 12, 6, C::Dark);
    m.Box(8, 12, 0, 9, 12, 11, C::Dark);
    m.Box(3, 0, 2, 13, 0, 3, C::Grey);
    m.Box(3, 0, 8, 13, 0, 9, C::Grey);
    m.Box(6, 1, 2, 6, 1, 3, C::Grey);
    m.Box(6, 1, 8, 6, 1, 9, C::Grey);
    return m;
}

// The hull lies along x, and the turret's lowest layer at y = 8 sinks into it, as its top is at
// 4.5 + 4.2 = 8.7.
BlockModel Submarine() {
    BlockModel m("Submarine", 26, 12, 8);
    m.Ellipsoid(12, 4.5f, 4, 11.5f, 4.2f, 3.8f, C::Yellow);
    m.Box(8, 8, 2, 13, 10, 5, C::Yellow);
    m.Box(11, 11, 3, 11, 11, 4, C::Grey);
    m.Box(12, 11, 3, 13, 11, 3, C::Grey);
    m.Box(22, 2, 3, 25, 7, 4, C::Grey);
    // Portholes at x = 5, 9, 13 and 17, each two cells square, are painted on both flanks. Two
    // layers of depth let the colour reach the hull where it curves inwards.
    for (int x = 5; x < 20; x += 4) {
        m.Paint(x, 4, 0, x + 1, 5, 1, C::LightBlue);
        m.Paint(x, 4, 6, x + 1, 5, 7, C::LightBlue);
    }
    m.Paint(0, 0, 0, 25, 1, 7, C::Red);
    return m;
}

// The envelope's lower end is filled out by three discs, whose radii 2.0, 3.5 and 5.0 lead from
// the mouth into the round part.
BlockModel Balloon() {
    BlockModel m("Balloon", 16, 24, 16);
    m.Ellipsoid(8, 15, 8, 7.8f, 8.8f, 7.8f, C::Red);
    for (int y = 6; y < 9; ++y) m.CylinderY(8, 8, 2.0f + (y - 6) * 1.5f, y, y, C::Red);
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z) {
            const float a = std::atan2(z - 7.5f, x - 7.5f);
            // Sectors of 1.0472 radians, a sixth of a turn, taken modulo 3 repeat red, yellow and
            // blue twice around. Sector 0 needs no paint because the envelope is already red.
            const int sector = static_cast<int>(std::floor((a + 3.1416f) / 1.0472f)) % 3;
            if (sector == 1) m.Paint(x, 6, z, x, 23, z, C::Yellow);
            if (sector == 2) m.Paint(x, 6, z, x, 23, z, C::Blue);
        }
    // The four ropes stand on the corners of the basket, which covers 5..10 in both x and z; they
    // move with its size.
    for (int x : {5, 10})
        for (int z : {5, 10}) m.Box(x, 3, z, x, 5, z, C::Dark);
    m.Box(5, 0, 5, 10, 2, 10, C::Brown);
    return m;
}

// The cab is the raised part at x = 0..6, with the front at x = 0. The white stripe starts at x =
// 7 so that the cab stays red.
BlockModel FireTruck() {
    BlockModel m("FireTruck", 26, 12, 10);
    m.Box(0, 1, 0, 25, 6, 9, C::Red);
    m.Box(0, 7, 0, 6, 9, 9, C::Red);
    m.Box(1, 7, 0, 5, 8, 0, C::LightBlue);
    m.Box(0, 7, 1, 0, 8, 8, C::LightBlue);
    m.Box(1, 7, 9, 5, 8, 9, C::LightBlue);
    m.Paint(7, 4, 0, 25, 4, 9, C::White);
    // The ladder lies on the roof: two rails at z = 2 and z = 7, with rungs between them every
    // three cells from x = 9 to 24.
    for (int x = 8; x <= 24; ++x) m.Box(x, 7, 2, x, 7, 2, C::Grey);
    for (int x = 8; x <= 24; ++x) m.Box(x, 7, 7, x, 7, 7, C::Grey);
    for (int x = 9; x <= 24; x += 3) m.Box(x, 7, 3, x, 7, 6, C::Grey);
    m.Box(2, 10, 3, 3, 10, 6, C::Blue);
    for (int x : {2, 15, 20}) m.Box(x, 0, 0, x + 3, 1, 9, C::Dark);
    m.Box(0, 2, 1, 0, 3, 2, C::Yellow);
    m.Box(0, 2, 7, 0, 3, 8, C::Yellow);
    return m;
}

// The dark band is painted while only the body exists. The head comes afterwards and starts at y =
// 8, just above the band, so it stays white.
BlockModel Panda() {
    BlockModel m("Panda", 14, 17, 11);
    m.Ellipsoid(7, 5, 6, 5.5f, 5, 5, C::White);
    m.Paint(0, 4, 0, 13, 7, 10, C::Dark);
    m.Ellipsoid(7, 12, 5, 4.5f, 4, 4, C::White);
    m.Ellipsoid(3.5f, 15.5f, 5, 1.5f, 1.5f, 1.2f, C::Dark);
    m.Ellipsoid(10.5f, 15.5f, 5, 1.5f, 1.5f, 1.2f, C::Dark);
    // The eye patches mirror about the width of 14, x = 4..5 against 8..9, and are painted four
    // layers deep to reach the curved face.
    m.Paint(4, 12, 0, 5, 13, 3, C::Dark);
    m.Paint(8, 12, 0, 9, 13, 3, C::Dark);
    m.Paint(6, 10, 0, 7, 10, 2, C::Dark);
    m.Box(2, 0, 2, 4, 1, 4, C::Dark);
    m.Box(9, 0, 2, 11, 1, 4, C::Dark);
    m.Box(12, 2, 1, 12, 12, 1, C::Green);
    m.Box(12, 6, 1, 13, 6, 1, C::DarkGreen);
    return m;
}

BlockModel Snowman() {
    BlockModel m("Snowman", 12, 22, 12);
    m.Ellipsoid(6, 4.5f, 6, 5.5f, 4.5f, 5.5f, C::White);
    m.Ellipsoid(6, 11, 6, 4.2f, 3.5f, 4.2f, C::White);
    m.Ellipsoid(6, 16, 6, 3.2f, 2.8f, 3.2f, C::White);
    // The scarf is painted after the head is drawn, because the head's lowest cells share the
    // layer y = 13 and would otherwise break the red ring with white.
    m.Paint(0, 13, 0, 11, 13, 11, C::Red);
    m.Box(3, 13, 1, 4, 13, 1, C::Red);
    m.Box(3, 11, 1, 3, 12, 1, C::Red);
    m.Box(5, 16, 0, 6, 16, 2, C::Orange);
    m.Paint(4, 17, 0, 4, 17, 3, C::Dark);
    m.Paint(7, 17, 0, 7, 17, 3, C::Dark);
    for (int y : {6, 9, 11}) m.Paint(5, y, 0, 6, y, 2, C::Dark);
    // The hat's brim replaces the top layer of the head at y = 18, and the narrower crown stands
    // on it.
    m.CylinderY(6, 6, 3.5f, 18, 18, C::Dark);
    m.CylinderY(6, 6, 2.4f, 19, 21, C::Dark);
    return m;
}

// The tree is three stacked cones of eight layers each above a short trunk; the same radius
// function shapes the branches and places the ornaments.
BlockModel ChristmasTree() {
    BlockModel m("ChristmasTree", 20, 30, 20);
    m.Box(8, 0, 8, 11, 3, 11, C::Brown);
    const auto radius = [](int y) {
        // The radius shrinks within a tier and jumps out at the next: 10.1 at y = 4, about 2.3 at
        // y = 11 and 8.1 again at y = 12. The cap at tier 2 keeps higher layers in the last cone.
        const int tier = std::min(2, (y - 4) / 8), step = (y - 4) - tier * 8;
        return (9.5f - tier * 2.0f) * (1.0f - step / 8.5f) + 0.6f;
    };
    for (int y = 4; y < 28; ++y) m.CylinderY(10, 10, radius(y), y, y, C::DarkGreen);
    for (int k = 0; k < 22; ++k) {
        // A turn of 2.4 radians, about 137.5 degrees, for each layer winds the ornaments round the
        // tree without lining them up. They sit 0.4 inside the edge so that they hit filled cells.
        const float a = k * 2.4f;
        const int y = 5 + k;
        const float r = radius(y) - 0.4f;
        const int x = static_cast<int>(10 + r * std::cos(a)), z = static_cast<int>(10 + r * std::sin(a));
        m.Paint(x, y, z, x, y, z, k % 3 == 0 ? C::Red : k % 3 == 1 ? C::Blue : C::White);
    }
    m.Box(9, 27, 9, 10, 29, 10, C::Yellow);
    return m;
}

// The doors are a white block with a smaller brown one set inside it, which leaves a frame one
// cell wide.
BlockModel Barn() {
    BlockModel m("Barn", 18, 16, 14);
    m.Box(0, 0, 0, 17, 8, 13, C::Red);
    for (int y = 9; y < 16; ++y) {
        // The roof draws in by one cell a side per layer up to y = 12 and by two after that,
        // giving the broken slope of a barn roof.
        const int k = y < 12 ? (y - 9) : 3 + (y - 12) * 2;
        m.Box(k, y, 0, 17 - k, y, 13, C::Grey);
    }
    // Painting the first and last layer red turns the ends of the grey roof block into gable
    // walls. The small window above the doors must come after this, or it would be painted over.
    m.Paint(0, 9, 0, 17, 15, 0, C::Red);
    m.Paint(0, 9, 13, 17, 15, 13, C::Red);
    m.Box(6, 0, 0, 11, 6, 0, C::White);
    m.Box(7, 1, 0, 10, 5, 0, C::Brown);
    m.Box(8, 9, 0, 9, 10, 0, C::White);
    m.Paint(0, 0, 0, 0, 8, 13, C::Red);
    return m;
}

// The slice lies flat with its point towards the front.
BlockModel Pizza() {
    BlockModel m("Pizza", 16, 3, 18);
    for (int z = 0; z < 18; ++z) {
        // At z = 0 the slice is x = 7..8; at z = 17, half is 136 / 18 = 7 and it spans x = 0..15.
        const int half = (z * 8) / 18;
        m.Box(8 - half - 1, 0, z, 7 + half + 1, 1, z, C::Yellow);
    }
    m.Box(0, 0, 15, 15, 2, 17, C::Tan);
    // Recolouring the bottom layer makes it the base and leaves yellow only at y = 1, the layer
    // the red rounds are then painted on.
    m.Paint(0, 0, 0, 15, 0, 17, C::Tan);
    for (const auto& [x, z] : {std::pair{7, 4}, {5, 9}, {10, 9}, {8, 12}, {3, 13}, {12, 13}})
        m.Paint(x, 1, z, x + 1, 1, z + 1, C::Red);
    return m;
}

// The guitar stands upright with its front at z = 0; two overlapping ellipsoids give the waist,
// and the neck starts inside the upper one.
BlockModel Guitar() {
    BlockModel m("Guitar", 12, 30, 5);
    m.Ellipsoid(6, 5.5f, 2.5f, 5.8f, 5.5f, 2.5f, C::Orange);
    m.Ellipsoid(6, 12.5f, 2.5f, 4.4f, 4, 2.5f, C::Orange);
    m.Ellipsoid(6, 9, 0.5f, 1.8f, 1.8f, 1, C::Dark);
    m.Box(5, 15, 1, 6, 26, 3, C::Brown);
    m.Box(4, 27, 1, 7, 29, 3, C::Brown);
    m.Box(5, 3, 0, 6, 3, 0, C::Brown);
    // The strings are painted after the sound hole so that they cross it. Only z = 0 is touched,
    // and the neck starts at z = 1, so the neck stays brown.
    m.Paint(5, 4, 0, 6, 26, 0, C::White);
    return m;
}

// The housing fills z = 1..6 and the lamps stand out in front of it at z = 0.
BlockModel TrafficLight() {
    BlockModel m("TrafficLight", 10, 28, 8);
    m.Box(4, 0, 3, 5, 12, 4, C::Grey);
    m.Box(2, 0, 1, 7, 0, 6, C::Grey);
    m.Box(1, 13, 1, 8, 27, 6, C::Dark);
    m.Box(2, 24, 0, 7, 24, 0, C::Dark);
    m.Ellipsoid(4.5f + 0.5f, 23, 1, 2.3f, 2.3f, 1.2f, C::Red);
    m.Ellipsoid(5, 19.5f, 1, 2.3f, 2.3f, 1.2f, C::Yellow);
    m.Ellipsoid(5, 16, 1, 2.3f, 2.3f, 1.2f, C::Green);
    m.Box(1, 13, 1, 8, 27, 6, C::Empty);
    // Filling the housing again covers the parts of the lamps buried in it, while their front at z
    // = 0 lies outside this box and keeps its colour.
    m.Box(1, 13, 1, 8, 27, 6, C::Dark);
    // Blocks of 4 x 3 cells then square off the three lamps, red over yellow over green.
    m.Box(3, 22, 0, 6, 24, 0, C::Red);
    m.Box(3, 18, 0, 6, 20, 0, C::Yellow);
    m.Box(3, 14, 0, 6, 16, 0, C::Green);
    return m;
}

// The spout, handle and body are all drawn before the white band, so the band runs across all
// three at the same height.
BlockModel Teapot() {
    BlockModel m("Teapot", 20, 14, 12);
    m.Ellipsoid(10, 5.5f, 6, 6, 5.5f, 5.5f, C::Pink);
    m.CylinderY(10, 6, 3, 10, 11, C::Pink);
    m.Box(9, 12, 5, 10, 12, 6, C::White);
    // The spout goes down one row and one cell towards the body at each step, from x = 1..3 at y =
    // 8..9 to x = 5..7 at y = 4..5. Boxes two rows high overlap the next, so it stays joined.
    for (int k = 0; k < 5; ++k) m.Box(1 + k, 8 - k, 5, 3 + k, 9 - k, 6, C::Pink);
    // Three boxes make the handle, leaving an opening between it and the body.
    m.Box(16, 3, 5, 18, 4, 6, C::Pink);
    m.Box(17, 4, 5, 18, 9, 6, C::Pink);
    m.Box(15, 8, 5, 17, 9, 6, C::Pink);
    m.Paint(0, 5, 0, 19, 6, 11, C::White);
    m.Paint(8, 3, 0, 11, 3, 1, C::Blue);
    return m;
}

// The ears are ellipsoids only 0.8 deep either way, so they stand out as thin sheets at both sides
// of the head, at x = 2 and 14 - 2 = 12.
BlockModel Elephant() {
    BlockModel m("Elephant", 14, 14, 18);
    m.Ellipsoid(7, 6.5f, 11, 6, 4.5f, 6.5f, C::Grey);
    // The legs are four layers high and the body's underside is at 6.5 - 4.5 = 2.0, so the upper
    // layers are buried in it and hold.
    for (int x : {2, 9})
        for (int z : {6, 14}) m.Box(x, 0, z, x + 2, 3, z + 2, C::Grey);
    m.Ellipsoid(7, 8, 4, 4, 3.8f, 3.5f, C::Grey);
    m.Box(6, 1, 0, 7, 6, 1, C::Grey);
    m.Ellipsoid(2, 8.5f, 5, 2.2f, 3.2f, 0.8f, C::Pink);
    m.Ellipsoid(12, 8.5f, 5, 2.2f, 3.2f, 0.8f, C::Pink);
    m.Paint(4, 9, 0, 4, 9, 3, C::Dark);
    m.Paint(9, 9, 0, 9, 9, 3, C::Dark);
    m.Box(4, 4, 1, 4, 5, 2, C::White);
    m.Box(9, 4, 1, 9, 5, 2, C::White);
    return m;
}

// The neck links a body centred at z = 9 to a head at z = 0..4, so it has to lean forward on the
// way up.
BlockModel Giraffe() {
    BlockModel m("Giraffe", 10, 30, 16);
    m.Ellipsoid(5, 10, 9, 4, 3, 6, C::Yellow);
    for (int x : {2, 6})
        for (int z : {5, 12}) m.Box(x, 0, z, x + 1, 8, z + 1, C::Yellow);
    // Every four layers the neck moves one cell to the front: z = 5..6 at y = 12, 4..5 at y = 16
    // and 2..3 at y = 24, where it enters the head.
    for (int y = 12; y < 25; ++y) m.Box(4, y, 5 - (y - 12) / 4, 6, y, 6 - (y - 12) / 4, C::Yellow);
    m.Box(3, 24, 0, 7, 27, 4, C::Yellow);
    m.Box(3, 28, 2, 3, 29, 2, C::Brown);
    m.Box(7, 28, 2, 7, 29, 2, C::Brown);
    m.Paint(3, 26, 0, 3, 26, 1, C::Dark);
    m.Paint(7, 26, 0, 7, 26, 1, C::Dark);
    // Spots come every third layer and run through the whole width. Taking the start from y % 2
    // shifts neighbouring rows by one cell. The last row is y = 23, so the head above it has none.
    for (int y = 2; y < 26; y += 3)
        for (int z = (y % 2); z < 16; z += 3) m.Paint(0, y, z, 9, y, z, C::Brown);
    m.Paint(3, 24, 0, 7, 25, 0, C::Tan);
    return m;
}

// Both ellipsoids are centred at y = 0, so only their upper halves lie in the grid; the smaller
// one empties the inside and leaves a wall about 1.2 thick.
BlockModel Igloo() {
    BlockModel m("Igloo", 18, 10, 20);
    m.Ellipsoid(9, 0, 11, 8.8f, 9.5f, 8.8f, C::White);
    m.Ellipsoid(9, 0, 11, 7.6f, 8.3f, 7.6f, C::Empty);
    // The ice lines are painted before the entrance is built, which keeps the entrance plain
    // white.
    for (int y = 2; y < 10; y += 3) m.Paint(0, y, 0, 17, y, 19, C::LightBlue);
    m.Box(6, 0, 0, 11, 5, 4, C::White);
    m.Box(7, 0, 0, 10, 4, 4, C::Empty);
    m.Box(7, 0, 0, 10, 4, 0, C::Empty);
    // A dark plate at the back of the tunnel closes it, so the entrance looks dark instead of
    // showing the empty inside.
    m.Box(7, 0, 4, 10, 4, 4, C::Dark);
    return m;
}

// The glass dome and the disc share layers, so the dome is cut off before the disc is completed.
BlockModel Saucer() {
    BlockModel m("FlyingSaucer", 22, 9, 22);
    m.Ellipsoid(11, 3, 11, 11, 2.2f, 11, C::Grey);
    m.Ellipsoid(11, 5, 11, 5, 4, 5, C::LightBlue);
    // This removes the dome's lower half along with most of the disc, up to y = 4, and the disc is
    // then drawn again in full.
    m.Box(0, 0, 0, 21, 4, 21, C::Empty);
    m.Ellipsoid(11, 3, 11, 11, 2.2f, 11, C::Grey);
    for (int k = 0; k < 10; ++k) {
        // Ten lamps at 0.628 radians, a tenth of a turn, stand 9.5 from the centre of a disc of
        // radius 11. Painting from y = 0 to 8 colours the rim through, so they show from above and
        // below.
        const float a = k * 0.628f;
        const int x = static_cast<int>(11 + 9.5f * std::cos(a)), z = static_cast<int>(11 + 9.5f * std::sin(a));
        m.Paint(x, 0, z, x, 8, z, C::Yellow);
    }
    m.Ellipsoid(11, 1, 11, 3, 1.2f, 3, C::Purple);
    return m;
}

// The wings spread across x and are only four cells deep. Each pair mirrors about the width of 22,
// such as 6 and 16, and the lower pink pair wins where it overlaps the purple.
BlockModel Butterfly() {
    BlockModel m("Butterfly", 22, 18, 4);
    m.Ellipsoid(6, 12, 2, 5.5f, 5.5f, 1.6f, C::Purple);
    m.Ellipsoid(16, 12, 2, 5.5f, 5.5f, 1.6f, C::Purple);
    m.Ellipsoid(7, 4.5f, 2, 4, 3.8f, 1.6f, C::Pink);
    m.Ellipsoid(15, 4.5f, 2, 4, 3.8f, 1.6f, C::Pink);
    m.Ellipsoid(5.5f, 12.5f, 1.5f, 2, 2, 1.6f, C::Yellow);
    m.Ellipsoid(16.5f, 12.5f, 1.5f, 2, 2, 1.6f, C::Yellow);
    // The body comes last so that it covers the wings' inner edges in the middle.
    m.Box(10, 1, 1, 11, 16, 2, C::Dark);
    m.Box(9, 17, 1, 9, 17, 2, C::Dark);
    m.Box(12, 17, 1, 12, 17, 2, C::Dark);
    return m;
}

// The nose is the top front row of the white snout, y = 8 at z = 0, so it has to follow the snout.
BlockModel Fox() {
    BlockModel m("Fox", 12, 13, 16);
    m.Ellipsoid(6, 4.5f, 9.5f, 4.2f, 3.5f, 5.5f, C::Orange);
    m.Ellipsoid(6, 8.5f, 4, 3.6f, 3.2f, 3.2f, C::Orange);
    m.Box(5, 6, 0, 6, 8, 1, C::White);
    m.Box(5, 8, 0, 6, 8, 0, C::Dark);
    m.Box(3, 11, 3, 4, 12, 4, C::Orange);
    m.Box(7, 11, 3, 8, 12, 4, C::Orange);
    m.Paint(3, 9, 0, 3, 10, 2, C::Dark);
    m.Paint(8, 9, 0, 8, 10, 2, C::Dark);
    m.Ellipsoid(6, 4.5f, 14.5f, 1.8f, 1.8f, 2.5f, C::Orange);
    // The body ends at 9.5 + 5.5 = 15, so the last layer, z = 15, holds only the tail. Painting
    // that whole layer therefore whitens just its tip.
    m.Paint(0, 0, 15, 11, 12, 15, C::White);
    for (int x : {3, 7})
        for (int z : {6, 12}) m.Box(x, 0, z, x + 1, 1, z + 1, C::Dark);
    return m;
}

}  // namespace

// Returns the stages in catalogue order; StageBuilder numbers them from 1 in this order. Each
// entry gives the label, the scale handed to the voxeliser, the builder function, and then the yaw
// and the tilt in degrees where they are needed. The two tuning tables pair with the list by
// position alone.
std::vector<StageModel> StageModels::All() {
    // Vehicles drawn with their front at x = 0 turn it three-quarters to the camera.
    constexpr float kNoseLeft = -35;
    // Marks a stage as special, which StageBuilder answers with a larger framing, 1.15 instead of
    // 1.0. It works on its own copy and returns that.
    const auto showpiece = [](StageModel m) {
        m.special = true;
        return m;
    };
    // Moving, adding or removing a stage shifts every later one against the tables below, so their
    // entries must be moved with it. Castle, tenth in the list, takes the tenth value of each.
    std::vector<StageModel> stages = {
        {"Heart", 1, Heart},
        {"Umbrella", 1, Umbrella, 0, 20},
        {"Cupcake", 1, Cupcake, 0, 10},
        {"Mug", 1, Mug, -20, 10},
        {"Goldfish", 1, Fish},
        {"Truck", 1, Truck, kNoseLeft, 10},
        {"Cactus", 1, Cactus},
        {"Robot", 1, Robot},
        {"Butterfly", 1, Butterfly},
        showpiece({"Castle", 1, Castle, 0, 10}),
        {"Rubber Duck", 1, Duck, 25},
        {"Frog", 1, Frog, 0, 10},
        {"Airplane", 1, Airplane, 0, 35},
        {"Toadstool", 1, Mushroom, 0, 10},
        {"Fox", 1, Fox, 30},
        {"Cherries", 1, Cherries},
        {"Gift Box", 1, Gift, 20, 15},
        {"Carrot", 1, Carrot},
        {"Flying Saucer", 1, Saucer, 0, 25},
        showpiece({"Christmas Tree", 1, ChristmasTree}),
        {"Tent", 1, Tent, 20, 10},
        {"Penguin", 1, Penguin},
        {"Elephant", 1, Elephant, 30},
        {"Chick", 1, Chick},
        {"Red Car", 1, Car, kNoseLeft, 10},
        {"Crown", 1, Crown, 0, 20},
        {"Watermelon", 1, Watermelon},
        {"Owl", 1, Owl},
        {"School Bus", 1, Bus, kNoseLeft, 10},
        showpiece({"Chapel", 1, Church, 25}),
        {"Dice", 1, Dice, 30, 20},
        {"Hot-Air Balloon", 1, Balloon},
        {"Bunny", 1, Bunny},
        {"Barn", 1, Barn, 25, 10},
        {"Windmill", 1, Windmill},
        {"Turtle", 1, Turtle, 25, 30},
        {"Guitar", 1, Guitar},
        {"Cat", 1, Cat, 20},
        {"Rocket", 1, Rocket},
        showpiece({"Octopus", 2, Octopus}),
        {"Teapot", 1, Teapot, 0, 10},
        {"Ladybug", 1, Ladybug, 0, 30},
        {"Pig", 1, Pig, 30, 10},
        {"Steam Train", 1, Train, kNoseLeft, 10},
        {"Sailboat", 1, Sailboat, 20},
        {"Igloo", 1, Igloo, 0, 10},
        {"Helicopter", 1, Helicopter, kNoseLeft, 10},
        {"Giraffe", 1, Giraffe, 30},
        {"Birthday Cake", 1, Cake, 0, 15},
        showpiece({"Cottage", 2, House, 20, 10}),
        {"Panda", 1, Panda},
        {"Traffic Light", 1, TrafficLight},
        {"Burger", 1, Burger, 0, 10},
        {"Apple", 1, Apple},
        {"Ice Cream", 1, IceCream},
        {"Tractor", 1, Tractor, 35, 10},
        {"Donut", 1, Donut, 0, 55},
        {"Bee", 1, Bee, -20},
        {"Strawberry", 1, Strawberry},
        showpiece({"Teddy Bear", 2, Teddy}),
        {"Snail", 1, Snail, -20},
        {"Pizza", 1, Pizza, 0, 50},
        {"Snowman", 1, Snowman},
        {"Submarine", 1, Submarine, kNoseLeft},
        {"Lighthouse", 1, Lighthouse},
        {"Fire Truck", 1, FireTruck, kNoseLeft, 10},
        {"Pineapple", 1, Pineapple},
        {"Whale", 1, Whale, -15},
    };
    // Spare balls on top of one per colour and degrees a second of spin,
    // stage by stage, tuned (with the order above) against the difficulty
    // report: a player of the bot's 10 px aim error wins the first stages
    // nearly always, then a little less often stage by stage, down to about
    // half to two thirds of the time over the last ten; a showpiece dips
    // under its neighbours without falling far (docs/difficulty.md).
    static constexpr int kSpare[] = {
        3, 3, 3, 3, 3, 4, 2, 2, 1, 1,
        1, 2, 2, 0, 0, 1, 0, 1, 1, 2,
        1, 1, 0, 0, 1, 0, 1, 1, 1, 1,
        0, 1, 0, 1, 3, 1, 1, 1, 1, 1,
        0, 0, 0, 1, 1, 0, 0, 1, 1, 0,
        0, 1, 0, 0, 0, 0, 1, 0, 0, 0,
        0, 0, 0, 0, 1, 2, 0, 0,
    };
    // Values are positive here because StageBuilder sets the direction: it negates the spin of
    // every second stage, so the tenth, 20.2, is written to the catalogue as -20.2. A value of 0
    // or less would make it fall back to its own rule.
    static constexpr float kSpin[] = {
        12.0f, 12.3f, 12.5f, 12.8f, 13.1f, 13.3f, 13.6f, 13.9f, 14.1f, 20.2f,
        8.8f, 15.0f, 15.2f, 15.5f, 15.8f, 16.0f, 24.4f, 9.9f, 16.8f, 26.3f,
        17.4f, 10.6f, 17.9f, 18.2f, 18.4f, 18.7f, 11.4f, 18.3f, 19.5f, 41.6f,
        20.1f, 20.3f, 20.6f, 12.5f, 20.1f, 12.8f, 21.7f, 21.9f, 22.2f, 31.5f,
        22.7f, 13.8f, 14.0f, 23.6f, 22.6f, 24.1f, 24.4f, 24.6f, 24.9f, 35.2f,
        25.4f, 25.7f, 24.7f, 24.9f, 26.5f, 40.2f, 27.0f, 16.4f, 27.6f, 42.9f,
        28.1f, 17.0f, 28.7f, 28.9f, 29.2f, 30.9f, 29.7f, 30.0f,
    };
    // The double bound lets the list and the tables differ in length: surplus table values are
    // ignored, and stages past the end keep the value they already had.
    for (size_t i = 0; i < stages.size() && i < std::size(kSpare); ++i) stages[i].spare = kSpare[i];
    for (size_t i = 0; i < stages.size() && i < std::size(kSpin); ++i) stages[i].spin = kSpin[i];
    return stages;
}

}  // namespace content
