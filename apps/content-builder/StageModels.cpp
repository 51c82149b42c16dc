/*
 * Builds the stage models on small block grids, one function per model, and lists them with a
 * label and a scale. x runs across, y up, and z from the front at 0 to the back. Box corners and
 * cylinder layers are inclusive, while centres and radii are in cell units, so 3.5 is the middle
 * of a 7-wide grid. Later calls overwrite earlier ones, so the order of calls is part of each
 * shape. Many Paint boxes reach into empty space, and the shapes count on Paint recolouring filled
 * cells without adding any.
 */
#include "apps/content-builder/StageModels.h"

#include <cmath>

namespace content {

namespace {

using C = BlockModel::Colour;

BlockModel Dice() {
    BlockModel m("Dice", 5, 5, 5);
    // Corners are inclusive, so 0 to 4 fills all five cells of each side. The pips below replace
    // surface cells and leave the cube's outline unchanged.
    m.Box(0, 0, 0, 4, 4, 4, C::White);
    m.Box(2, 2, 0, 2, 2, 0, C::Red);            // one on the front
    m.Box(1, 4, 1, 1, 4, 1, C::Dark);           // two on top
    m.Box(3, 4, 3, 3, 4, 3, C::Dark);
    return m;
}

BlockModel Apple() {
    BlockModel m("Apple", 7, 8, 7);
    m.Ellipsoid(3.5f, 3.5f, 3.5f, 3.5f, 3.4f, 3.5f, C::Red);
    // The stem starts at y 6, inside the top of the fruit (3.5 + 3.4 = 6.9), so it is rooted in
    // the red rather than resting on it. The leaf then joins the stem's side at y 7.
    m.Box(3, 6, 3, 3, 7, 3, C::Brown);
    m.Box(4, 7, 3, 5, 7, 3, C::Green);
    return m;
}

BlockModel Gift() {
    BlockModel m("Gift", 6, 6, 6);
    m.Box(0, 0, 0, 5, 4, 5, C::Blue);
    m.Box(0, 4, 0, 5, 4, 5, C::LightBlue);
    // Both ribbons are painted after the lid so that they cross it as well as the sides. Each is
    // two cells wide, centred on the 6-wide box.
    m.Paint(2, 0, 0, 3, 4, 5, C::Yellow);
    m.Paint(0, 0, 2, 5, 4, 3, C::Yellow);
    m.Box(1, 5, 2, 2, 5, 3, C::Yellow);
    m.Box(3, 5, 2, 4, 5, 3, C::Yellow);
    return m;
}

BlockModel Mushroom() {
    BlockModel m("Toadstool", 9, 8, 9);
    m.CylinderY(4.5f, 4.5f, 1.8f, 0, 3, C::Cream);
    m.Ellipsoid(4.5f, 4.0f, 4.5f, 4.5f, 3.5f, 4.5f, C::Red);
    // Cuts the cap's ellipsoid flat by clearing layers 0 to 3, leaving only the part from y 4 up.
    // This clears the middle column too, so the stem has to be drawn after it.
    m.Box(0, 0, 0, 8, 3, 8, C::Empty);
    m.CylinderY(4.5f, 4.5f, 1.8f, 0, 3, C::Cream);
    m.Paint(2, 5, 0, 3, 6, 1, C::White);
    m.Paint(6, 6, 2, 7, 7, 3, C::White);
    m.Paint(3, 7, 5, 4, 7, 6, C::White);
    return m;
}

BlockModel Chick() {
    BlockModel m("Chick", 7, 8, 7);
    m.Ellipsoid(3.5f, 2.8f, 3.5f, 3.3f, 2.8f, 3.3f, C::Yellow);
    m.Ellipsoid(3.5f, 6.0f, 3.2f, 2.2f, 2.0f, 2.2f, C::Yellow);
    m.Box(3, 5, 0, 3, 5, 0, C::Orange);
    m.Box(3, 5, 1, 3, 5, 1, C::Orange);
    // The eyes are painted through z 0 to 2 because the head curves: its front is at 3.2 - 2.2 =
    // 1.0, and further back away from the centre line. Painting z 0 alone would miss it.
    m.Paint(2, 6, 0, 2, 6, 2, C::Dark);
    m.Paint(4, 6, 0, 4, 6, 2, C::Dark);
    return m;
}

BlockModel Donut() {
    BlockModel m("Donut", 11, 4, 11);
    for (int y = 0; y < 4; ++y) m.CylinderY(5.5f, 5.5f, 5.4f, y, y, y >= 2 ? C::Pink : C::Tan);
    // The hole is cut through all four layers after the rings are filled; cut earlier, the rings
    // would close it again. Sprinkles go on the top layer, y 3, between radius 2.0 and 5.4.
    m.CylinderY(5.5f, 5.5f, 2.0f, 0, 3, C::Empty);
    m.Paint(2, 3, 3, 2, 3, 3, C::White);
    m.Paint(7, 3, 2, 7, 3, 2, C::Yellow);
    m.Paint(8, 3, 7, 8, 3, 7, C::LightBlue);
    m.Paint(3, 3, 8, 3, 3, 8, C::White);
    return m;
}

BlockModel Frog() {
    BlockModel m("Frog", 9, 6, 8);
    m.Ellipsoid(4.5f, 2.5f, 4.0f, 4.5f, 2.5f, 4.0f, C::Green);
    // The eyes mirror each other across the 9-wide grid, where x pairs with 8 - x: cells 1 to 2
    // match 6 to 7, and the pupils at 1 and 7 take the outer front corners.
    m.Box(1, 4, 1, 2, 5, 2, C::White);
    m.Box(6, 4, 1, 7, 5, 2, C::White);
    m.Box(1, 5, 1, 1, 5, 1, C::Dark);
    m.Box(7, 5, 1, 7, 5, 1, C::Dark);
    m.Paint(2, 1, 0, 6, 1, 1, C::Red);
    m.Paint(0, 0, 0, 8, 0, 7, C::DarkGreen);
    return m;
}

BlockModel Cupcake() {
    BlockModel m("Cupcake", 8, 9, 8);
    m.CylinderY(4, 4, 3.0f, 0, 3, C::Blue);
    m.Ellipsoid(4, 5, 4, 4, 2.6f, 4, C::Pink);
    // The icing reaches down to 5 - 2.6 = 2.4, into the case. Clearing layers 0 to 3 gives it a
    // flat underside, and the case is then drawn into the cleared space.
    m.Box(0, 0, 0, 7, 3, 7, C::Empty);
    m.CylinderY(4, 4, 3.0f, 0, 3, C::Blue);
    m.Ellipsoid(4, 7.4f, 4, 1.2f, 1.2f, 1.2f, C::Red);
    return m;
}

BlockModel Fish() {
    BlockModel m("Fish", 12, 7, 4);
    m.Ellipsoid(5, 3.5f, 2, 5, 3.3f, 2, C::Orange);
    m.Box(10, 1, 1, 11, 5, 2, C::Orange);
    // Opens a gap where the tail meets the body. Only x 10 is emptied, so the tail's outer edge at
    // x 11 stays five cells high.
    m.Box(10, 3, 1, 10, 3, 2, C::Empty);
    m.Paint(4, 0, 0, 5, 6, 3, C::White);
    m.Paint(2, 4, 0, 2, 4, 0, C::Dark);
    return m;
}

BlockModel Car() {
    BlockModel m("Car", 12, 6, 7);
    m.Box(0, 1, 0, 11, 3, 6, C::Red);
    m.Box(3, 4, 0, 8, 5, 6, C::Red);
    m.Box(4, 4, 0, 7, 5, 0, C::LightBlue);
    // Fills the cabin with glass from z 1 to 5, then the next call turns z 2 to 4 red again, so
    // glass remains in the planes z 1 and z 5. Swapping the two calls would lose the red core.
    m.Box(3, 4, 1, 8, 5, 5, C::LightBlue);
    m.Box(3, 4, 2, 8, 5, 4, C::Red);
    m.Box(4, 4, 6, 7, 5, 6, C::LightBlue);
    // Each wheel pair is one bar across the full depth. It also replaces the body's lowest layer,
    // y 1, so it must follow the body.
    m.Box(1, 0, 0, 2, 1, 6, C::Dark);
    m.Box(9, 0, 0, 10, 1, 6, C::Dark);
    m.Box(0, 2, 0, 0, 2, 1, C::Yellow);
    m.Box(0, 2, 5, 0, 2, 6, C::Yellow);
    return m;
}

BlockModel Penguin() {
    BlockModel m("Penguin", 8, 11, 7);
    m.Ellipsoid(4, 4.5f, 3.5f, 3.8f, 4.5f, 3.4f, C::Dark);
    m.Ellipsoid(4, 9, 3.5f, 2.8f, 2.2f, 2.8f, C::Dark);
    // The belly's centre is set forward at z 1.5, so the white covers the front of the dark body
    // and ends near z 3.1, leaving the back dark.
    m.Ellipsoid(4, 4.2f, 1.5f, 2.6f, 3.6f, 1.6f, C::White);
    m.Box(3, 8, 0, 4, 8, 1, C::Orange);
    // Painted three cells deep to reach the curved face of the head wherever it begins.
    m.Paint(2, 9, 0, 2, 9, 2, C::White);
    m.Paint(5, 9, 0, 5, 9, 2, C::White);
    m.Box(1, 0, 1, 3, 0, 2, C::Orange);
    m.Box(4, 0, 1, 6, 0, 2, C::Orange);
    return m;
}

BlockModel Burger() {
    BlockModel m("Burger", 11, 9, 11);
    m.CylinderY(5.5f, 5.5f, 5.0f, 0, 1, C::Tan);
    m.CylinderY(5.5f, 5.5f, 5.4f, 2, 2, C::Green);
    m.CylinderY(5.5f, 5.5f, 5.2f, 3, 4, C::Brown);
    m.CylinderY(5.5f, 5.5f, 5.4f, 5, 5, C::Yellow);
    m.Ellipsoid(5.5f, 6, 5.5f, 5.2f, 3, 5.2f, C::Tan);
    // The top bun's ellipsoid spans y 3 to 9 and would fill the layers below it. Clearing 0 to 5
    // leaves a dome from y 6, and the lower layers are then drawn into the space. A change to a
    // layer's radius or colour belongs in those later calls.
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
    // Four legs, each 2 x 2 cells and two high. Columns 2 to 3 and 6 to 7 mirror each other in the
    // 10-wide grid.
    for (int x : {2, 6})
        for (int z : {4, 10}) m.Box(x, 0, z, x + 1, 1, z + 1, C::Red);
    return m;
}

BlockModel IceCream() {
    BlockModel m("IceCream", 8, 14, 8);
    // The cone widens by 0.45 a layer, from radius 0.6 at y 0 to 3.3 at y 6. The scoops overlap,
    // and the white one, drawn later, takes the shared cells.
    for (int y = 0; y < 7; ++y) m.CylinderY(4, 4, 0.6f + y * 0.45f, y, y, C::Tan);
    m.Ellipsoid(4, 8.5f, 4, 3.6f, 2.6f, 3.6f, C::Pink);
    m.Ellipsoid(4, 11.5f, 4, 2.8f, 2.2f, 2.8f, C::White);
    m.Box(3, 13, 3, 4, 13, 4, C::Red);
    return m;
}

BlockModel Truck() {
    BlockModel m("Truck", 16, 9, 8);
    m.Box(0, 1, 0, 4, 6, 7, C::Blue);
    m.Box(1, 4, 0, 3, 5, 0, C::LightBlue);
    m.Box(1, 4, 7, 3, 5, 7, C::LightBlue);
    m.Box(0, 4, 1, 0, 5, 6, C::LightBlue);
    m.Box(5, 1, 0, 15, 8, 7, C::Orange);
    m.Box(5, 1, 0, 15, 1, 7, C::Grey);
    // Three axles, each three cells long and running the full depth. They overwrite part of the
    // grey layer at y 1, so they come after it.
    for (int x : {1, 7, 12}) m.Box(x, 0, 0, x + 2, 1, 7, C::Dark);
    m.Box(0, 2, 1, 0, 2, 2, C::Yellow);
    m.Box(0, 2, 5, 0, 2, 6, C::Yellow);
    return m;
}

BlockModel Snail() {
    BlockModel m("Snail", 14, 10, 7);
    m.Box(0, 0, 1, 13, 1, 5, C::Tan);
    m.Box(0, 2, 2, 2, 5, 4, C::Tan);
    m.Box(0, 6, 2, 0, 7, 2, C::Tan);
    m.Box(2, 6, 2, 2, 7, 2, C::Tan);
    m.Box(0, 4, 1, 0, 4, 1, C::Dark);
    // The spiral is made of shrinking discs, largest first, since each one covers the middle of
    // the last. The inner two are drawn only on the outer faces, z 0 and z 6, so the shell is
    // solid purple between them.
    m.CylinderZ(8.5f, 5.5f, 4.4f, 0, 6, C::Purple);
    m.CylinderZ(8.5f, 5.5f, 3.0f, 0, 0, C::Pink);
    m.CylinderZ(8.5f, 5.5f, 1.5f, 0, 0, C::Purple);
    m.CylinderZ(8.5f, 5.5f, 3.0f, 6, 6, C::Pink);
    m.CylinderZ(8.5f, 5.5f, 1.5f, 6, 6, C::Purple);
    return m;
}

BlockModel Watermelon() {
    BlockModel m("Watermelon", 14, 8, 5);
    // The centre is at y 8, the top edge of an 8-high grid, so only the lower half of each disc
    // falls inside and makes the slice. Radii 7.0, 6.2 and 5.4 leave thin bands of rind around the
    // red; drawn in the opposite order, the largest would hide the rest.
    m.CylinderZ(7, 8, 7.0f, 0, 4, C::DarkGreen);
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

BlockModel Rocket() {
    BlockModel m("Rocket", 9, 18, 9);
    m.CylinderY(4.5f, 4.5f, 2.9f, 2, 12, C::White);
    // The nose narrows by 0.65 a layer, from 2.25 at y 13 to 0.3 at y 16, where little more than
    // the centre cell is left for the tip above to continue.
    for (int y = 13; y < 17; ++y) m.CylinderY(4.5f, 4.5f, 2.9f - (y - 12) * 0.65f, y, y, C::Red);
    m.Box(4, 17, 4, 4, 17, 4, C::Red);
    m.CylinderZ(4.5f, 9.5f, 1.3f, 0, 3, C::LightBlue);
    m.Box(0, 0, 3, 8, 4, 5, C::Red);
    m.Box(3, 0, 0, 5, 4, 8, C::Red);
    // The two fin slabs cross right through the hull, so the hull is drawn again over them. It
    // starts at y 2, which leaves the crossing visible below, where the orange exhaust goes.
    m.CylinderY(4.5f, 4.5f, 2.9f, 2, 12, C::White);
    m.CylinderZ(4.5f, 9.5f, 1.3f, 1, 1, C::LightBlue);
    m.Box(3, 0, 3, 5, 1, 5, C::Orange);
    m.Paint(0, 6, 0, 8, 6, 8, C::Blue);
    return m;
}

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
    m.Paint(4, 7, 0, 5, 8, 1, C::White);
    // Overwrites the upper row of the white muzzle, so white stays only at y 7.
    m.Paint(4, 8, 0, 5, 8, 1, C::Pink);
    // Colours the whole layer y 6, where body (up to 7) and head (down to 5.3) overlap, which
    // makes a collar.
    m.Paint(0, 6, 0, 9, 6, 8, C::Cream);
    m.Box(8, 2, 8, 8, 8, 8, C::Orange);
    return m;
}

BlockModel Sailboat() {
    BlockModel m("Sailboat", 16, 17, 7);
    m.Box(1, 0, 1, 14, 1, 5, C::Brown);
    m.Box(0, 2, 0, 15, 3, 6, C::Brown);
    m.Box(0, 3, 0, 15, 3, 6, C::White);
    m.Box(7, 4, 3, 7, 16, 3, C::Tan);
    // The sail's edge slopes by integer division. Multiplying first matters: at y 5 the width is
    // 10 * 6 / 10 = 6, at y 6 it is 54 / 10 = 5, and at y 15 it is 0. Dividing first would give 0
    // for every row but the lowest.
    for (int y = 5; y <= 15; ++y) m.Box(8, y, 3, 8 + (15 - y) * 6 / 10, y, 3, C::White);
    // The front sail grows the other way from the mast: x runs from 1 to 6 at y 6 and narrows to
    // the single cell x 6 at y 14.
    for (int y = 6; y <= 14; ++y) m.Box(6 - (14 - y) * 5 / 8, y, 3, 6, y, 3, C::Red);
    m.Box(7, 16, 3, 9, 16, 3, C::Yellow);
    return m;
}

BlockModel Robot() {
    BlockModel m("Robot", 12, 17, 7);
    m.Box(2, 0, 1, 4, 5, 5, C::Grey);
    m.Box(7, 0, 1, 9, 5, 5, C::Grey);
    m.Box(1, 6, 0, 10, 11, 6, C::Blue);
    m.Box(4, 8, 0, 7, 10, 0, C::Yellow);
    m.Box(0, 7, 2, 0, 11, 4, C::Grey);
    m.Box(11, 7, 2, 11, 11, 4, C::Grey);
    m.Box(3, 12, 1, 8, 15, 5, C::Grey);
    // The head starts at z 1, one cell behind the chest, so the face details go at z 1, while the
    // chest panel is at z 0.
    m.Box(4, 14, 1, 4, 14, 1, C::Red);
    m.Box(7, 14, 1, 7, 14, 1, C::Red);
    m.Box(4, 12, 1, 7, 12, 1, C::Dark);
    m.Box(5, 16, 3, 6, 16, 3, C::Red);
    return m;
}

BlockModel Cake() {
    BlockModel m("Cake", 15, 13, 15);
    m.CylinderY(7.5f, 7.5f, 7.3f, 0, 3, C::Pink);
    m.CylinderY(7.5f, 7.5f, 7.3f, 4, 4, C::White);
    m.CylinderY(7.5f, 7.5f, 5.2f, 5, 8, C::Cream);
    m.CylinderY(7.5f, 7.5f, 5.2f, 9, 9, C::Pink);
    // Four candles, two blue cells and a yellow flame each, at equal distances from the centre:
    // cells 5 and 9 have their middles 2 either side of 7.5.
    for (int x : {5, 9})
        for (int z : {5, 9}) {
            m.Box(x, 10, z, x, 11, z, C::Blue);
            m.Box(x, 12, z, x, 12, z, C::Yellow);
        }
    // Stripes at x 0, 3, 6, 9 and 12 run through the full depth, so they show on both the front
    // and the back of the lower tier.
    for (int k = 0; k < 15; k += 3) m.Paint(k, 1, 0, k, 2, 14, C::Red);
    return m;
}

BlockModel House() {
    BlockModel m("Cottage", 14, 15, 12);
    m.Box(0, 0, 0, 13, 7, 11, C::Cream);
    // Each roof layer is drawn in by one cell at both sides: x 0 to 13 at y 8, down to 6 to 7 at y
    // 14, a ridge two cells wide.
    for (int y = 8; y < 15; ++y) m.Box(y - 8, y, 0, 13 - (y - 8), y, 11, C::Red);
    m.Box(2, 0, 0, 4, 4, 0, C::Brown);
    m.Box(8, 3, 0, 11, 5, 0, C::LightBlue);
    m.Box(8, 3, 11, 11, 5, 11, C::LightBlue);
    m.Box(0, 3, 4, 0, 5, 7, C::LightBlue);
    m.Box(13, 3, 4, 13, 5, 7, C::LightBlue);
    m.Box(10, 11, 8, 11, 14, 9, C::Grey);
    // The grass replaces the whole bottom layer, including the door's lowest row, so the door
    // shows from y 1 to 4.
    m.Box(0, 0, 0, 13, 0, 11, C::Green);
    return m;
}

BlockModel Whale() {
    BlockModel m("Whale", 20, 10, 11);
    m.Ellipsoid(8, 4.5f, 5.5f, 8, 4.5f, 5.2f, C::Blue);
    // Overlaps the body, which ends at x 16, so that the tail is attached. It starts at y 3 and so
    // stays clear of the pale belly painted over y 0 to 2.
    m.Box(15, 3, 4, 17, 5, 6, C::Blue);
    m.Box(18, 4, 2, 19, 6, 8, C::Blue);
    m.Paint(0, 0, 0, 19, 2, 10, C::LightBlue);
    m.Paint(3, 5, 0, 3, 5, 2, C::Dark);
    m.Box(7, 9, 5, 7, 9, 5, C::White);
    m.Box(6, 9, 5, 6, 9, 5, C::White);
    m.Box(8, 9, 5, 8, 9, 5, C::White);
    return m;
}

BlockModel Lighthouse() {
    BlockModel m("Lighthouse", 11, 24, 11);
    m.Box(0, 0, 0, 10, 1, 10, C::Grey);
    // Bands are three layers high through integer division: y 2 to 4 give 0 (red), y 5 to 7 give 1
    // (white), and y 14 to 16 give 4 (red). The radius shrinks from 4.0 at y 2 to 2.6 at y 16.
    for (int y = 2; y < 17; ++y) m.CylinderY(5.5f, 5.5f, 4.2f - y * 0.1f, y, y, ((y - 2) / 3) % 2 ? C::White : C::Red);
    m.CylinderY(5.5f, 5.5f, 3.6f, 17, 17, C::Dark);
    m.CylinderY(5.5f, 5.5f, 2.6f, 18, 20, C::Yellow);
    m.CylinderY(5.5f, 5.5f, 3.0f, 21, 21, C::Red);
    m.CylinderY(5.5f, 5.5f, 1.8f, 22, 22, C::Red);
    m.Box(5, 23, 5, 5, 23, 5, C::Dark);
    // The tower's front is near z 1.5 at this height, so the door runs from z 0 to 2 to meet it
    // and stands out as a porch.
    m.Box(5, 2, 0, 5, 4, 2, C::Brown);
    return m;
}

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
    // The scarf goes on last, at the neck: the body reaches up to y 10 and the head down to 8.9.
    // Its x range starts at 4, past the arm on the low side.
    m.Paint(4, 9, 0, 10, 9, 9, C::Red);
    return m;
}

BlockModel Bus() {
    BlockModel m("Bus", 22, 11, 9);
    m.Box(0, 1, 0, 21, 9, 8, C::Yellow);
    // Windows start at x 2, 6, 10, 14 and 18, three cells wide, which leaves one yellow cell
    // between neighbours.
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

BlockModel Castle() {
    BlockModel m("Castle", 22, 18, 14);
    m.Box(0, 0, 0, 21, 9, 13, C::Grey);
    for (int x : {0, 17})
        for (int z : {0, 9}) {
            m.Box(x, 0, z, x + 4, 13, z + 4, C::Grey);
            // Battlements on every other cell, k 0, 2 and 4, along all four edges of a 5 x 5
            // tower. The corners are written twice in the same colour, so each tower ends up with
            // eight.
            for (int k = 0; k < 5; k += 2) {
                m.Box(x + k, 14, z, x + k, 14, z, C::Grey);
                m.Box(x + k, 14, z + 4, x + k, 14, z + 4, C::Grey);
                m.Box(x, 14, z + k, x, 14, z + k, C::Grey);
                m.Box(x + 4, 14, z + k, x + 4, 14, z + k, C::Grey);
            }
        }
    // Wall battlements stand at odd x from 5 to 15, between the towers, on the front and back
    // walls only.
    for (int x = 5; x <= 16; x += 2) {
        m.Box(x, 10, 0, x, 10, 0, C::Grey);
        m.Box(x, 10, 13, x, 10, 13, C::Grey);
    }
    m.Box(8, 0, 0, 13, 6, 0, C::Brown);
    // A narrower row above the six-wide gate gives it a stepped arch.
    m.Box(9, 7, 0, 12, 7, 0, C::Brown);
    m.Box(2, 9, 0, 2, 11, 0, C::Dark);
    m.Box(19, 9, 0, 19, 11, 0, C::Dark);
    m.Box(10, 10, 6, 10, 17, 6, C::Brown);
    m.Box(11, 15, 6, 13, 17, 6, C::Red);
    m.Paint(0, 0, 0, 21, 0, 13, C::DarkGreen);
    return m;
}

BlockModel Train() {
    BlockModel m("Train", 24, 13, 9);
    m.Box(0, 1, 1, 23, 2, 7, C::Dark);
    // This cylinder lies along x: centre y 6, centre z 4.5, layers x 1 to 14. It stops just before
    // the cab, which begins at x 15.
    m.CylinderX(6, 4.5f, 3.8f, 1, 14, C::Green);
    m.Box(15, 3, 0, 22, 11, 8, C::Red);
    m.Box(16, 7, 0, 21, 9, 0, C::LightBlue);
    m.Box(16, 7, 8, 21, 9, 8, C::LightBlue);
    m.Box(14, 12, 0, 23, 12, 8, C::Dark);
    m.Box(3, 10, 3, 5, 12, 5, C::Dark);
    m.Box(0, 4, 3, 0, 6, 5, C::Yellow);
    for (int x : {2, 7, 12, 18}) m.Box(x, 0, 0, x + 2, 2, 8, C::Red);
    // Repaints the inside of the wheel bars at y 1, so red is left there only on the outer cells,
    // z 0 to 1 and 7 to 8. It must follow the wheel loop.
    m.Paint(0, 1, 2, 23, 1, 6, C::Dark);
    m.Paint(1, 3, 0, 14, 3, 8, C::Yellow);
    return m;
}

BlockModel Octopus() {
    BlockModel m("Octopus", 18, 16, 18);
    m.Ellipsoid(9, 10.5f, 9, 6.5f, 5.5f, 6.5f, C::Purple);
    for (int k = 0; k < 8; ++k) {
        // 0.785 radians is about 45 degrees, so eight steps make a full turn. For k 0 the arm
        // stands at x 15, z 9 and its pink tip at x 17, further out on the floor. Arms rise to y
        // 7.5 and the head starts at 5, so they join.
        const float a = k * 0.785f;
        const float cx = 9 + 6.0f * std::cos(a), cz = 9 + 6.0f * std::sin(a);
        m.Ellipsoid(cx, 3.5f, cz, 1.7f, 4.0f, 1.7f, C::Purple);
        m.Ellipsoid(9 + 8.0f * std::cos(a), 1.0f, 9 + 8.0f * std::sin(a), 1.3f, 1.2f, 1.3f, C::Pink);
    }
    m.Box(6, 11, 0, 7, 12, 3, C::White);
    m.Box(11, 11, 0, 12, 12, 3, C::White);
    m.Paint(6, 11, 0, 6, 11, 4, C::Dark);
    m.Paint(12, 11, 0, 12, 11, 4, C::Dark);
    return m;
}

BlockModel Tractor() {
    BlockModel m("Tractor", 20, 15, 12);
    m.Box(5, 3, 2, 19, 7, 9, C::Green);
    m.Box(0, 3, 3, 6, 11, 8, C::Green);
    m.Box(1, 8, 3, 5, 10, 3, C::LightBlue);
    m.Box(1, 8, 8, 5, 10, 8, C::LightBlue);
    m.Box(0, 12, 2, 6, 12, 9, C::Yellow);
    m.Box(14, 8, 5, 14, 10, 5, C::Dark);
    // Rear wheels have radius 4.4 at height 4.5 and front ones 2.5 at height 2.5, so both pairs
    // rest on the ground. Keep radius and height in step when resizing.
    m.CylinderZ(3.5f, 4.5f, 4.4f, 0, 2, C::Dark);
    m.CylinderZ(3.5f, 4.5f, 4.4f, 9, 11, C::Dark);
    m.CylinderZ(3.5f, 4.5f, 1.5f, 0, 0, C::Yellow);
    m.CylinderZ(3.5f, 4.5f, 1.5f, 11, 11, C::Yellow);
    m.CylinderZ(16.5f, 2.5f, 2.5f, 0, 2, C::Dark);
    m.CylinderZ(16.5f, 2.5f, 2.5f, 9, 11, C::Dark);
    m.Box(19, 5, 3, 19, 5, 4, C::Yellow);
    m.Box(19, 5, 7, 19, 5, 8, C::Yellow);
    return m;
}

BlockModel Windmill() {
    BlockModel m("Windmill", 21, 26, 10);
    for (int y = 0; y < 16; ++y) m.CylinderY(10.5f, 6, 5.0f - y * 0.15f, y, y, C::Cream);
    // The cap starts at radius 3.6, wider than the tower's 2.75 at y 15, which gives it eaves, and
    // narrows to 1.2 at y 19.
    for (int y = 16; y < 20; ++y) m.CylinderY(10.5f, 6, 3.6f - (y - 16) * 0.8f, y, y, C::Red);
    m.Box(9, 0, 1, 11, 3, 1, C::Brown);
    m.Box(9, 8, 1, 11, 10, 1, C::LightBlue);
    m.Box(10, 14, 0, 10, 14, 1, C::Dark);
    // Four diagonal arms leave the hub at x 10, y 14 and reach x 0 to 20 and y 4 to 24, just
    // inside the grid.
    for (int k = 1; k <= 10; ++k) {
        m.Box(10 - k, 14 - k, 0, 10 - k, 14 - k, 0, C::White);
        m.Box(10 + k, 14 + k, 0, 10 + k, 14 + k, 0, C::White);
        m.Box(10 - k, 14 + k, 0, 10 - k, 14 + k, 0, C::White);
        m.Box(10 + k, 14 - k, 0, 10 + k, 14 - k, 0, C::White);
        // Diagonal cells meet only at their edges, so from the fourth step a tan cell fills the
        // corner between neighbours. At k 4 the white cell is (6, 10) and the tan one (7, 10),
        // which also touches (7, 11) from k 3. The other arms repeat this turned by quarter turns.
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

BlockModel Airplane() {
    BlockModel m("Airplane", 26, 10, 24);
    m.CylinderZ(13, 5, 3.0f, 0, 21, C::White);
    // The wings are one slab passing through the fuselage, so they replace its white cells there.
    // The engines below fill y 2 to 3 and touch the wing's underside at y 4.
    m.Box(1, 4, 8, 24, 5, 13, C::Blue);
    m.Box(8, 5, 19, 17, 5, 22, C::Blue);
    m.Box(12, 6, 19, 13, 9, 23, C::Red);
    m.CylinderZ(13, 5, 1.5f, 0, 0, C::Red);
    m.Paint(11, 6, 1, 14, 7, 4, C::LightBlue);
    m.Box(5, 2, 9, 7, 3, 12, C::Grey);
    m.Box(18, 2, 9, 20, 3, 12, C::Grey);
    return m;
}

BlockModel Church() {
    BlockModel m("Chapel", 16, 30, 20);
    m.Box(0, 0, 4, 15, 9, 19, C::White);
    // The nave roof loses one cell a side per layer, from x 0 to 15 at y 10 to 6 to 9 at y 16. The
    // tower is drawn afterwards and takes the cells they share at z 4 and 5.
    for (int y = 10; y < 17; ++y) m.Box(y - 10, y, 4, 15 - (y - 10), y, 19, C::Blue);
    m.Box(4, 0, 0, 11, 18, 5, C::White);
    for (int y = 19; y < 28; ++y) {
        const int k = (y - 19) / 2;
        m.Box(4 + k, y, k, 11 - k, y, 5 - k, C::Blue);
    }
    m.Box(7, 28, 2, 8, 29, 3, C::Yellow);
    m.Box(6, 0, 0, 9, 5, 0, C::Brown);
    m.Box(7, 10, 0, 8, 13, 0, C::Yellow);
    // Side windows start at z 8, 12 and 16, two cells deep, on both long walls.
    for (int z = 8; z < 18; z += 4) {
        m.Box(0, 4, z, 0, 7, z + 1, C::LightBlue);
        m.Box(15, 4, z, 15, 7, z + 1, C::LightBlue);
    }
    m.Paint(0, 0, 0, 15, 0, 19, C::Green);
    return m;
}

}  // namespace

// Each entry is a label for the catalogue, a scale and a function that runs only when the builder
// calls it. At scale 2 a block becomes two voxels along each side, about eight times the volume.
// Order here only settles ties, since the builder sorts by voxel count. Model names inside the
// functions become file names, so they must be unique; two alike would overwrite each other's
// files.
std::vector<StageModel> StageModels::All() {
    return {
        {"Dice", 1, Dice},           {"Apple", 1, Apple},         {"Gift Box", 1, Gift},
        {"Chick", 1, Chick},         {"Toadstool", 1, Mushroom},  {"Frog", 1, Frog},
        {"Donut", 1, Donut},         {"Cupcake", 1, Cupcake},     {"Goldfish", 1, Fish},
        {"Red Car", 1, Car},         {"Penguin", 1, Penguin},     {"Burger", 1, Burger},
        {"Pig", 1, Pig},             {"Ice Cream", 1, IceCream},  {"Truck", 1, Truck},
        {"Snail", 1, Snail},         {"Watermelon", 1, Watermelon}, {"Rocket", 1, Rocket},
        {"Cat", 1, Cat},             {"Sailboat", 1, Sailboat},   {"Robot", 1, Robot},
        {"Birthday Cake", 1, Cake},  {"Cottage", 2, House},       {"Whale", 2, Whale},
        {"Lighthouse", 2, Lighthouse}, {"Teddy Bear", 2, Teddy},  {"School Bus", 2, Bus},
        {"Castle", 1, Castle},       {"Steam Train", 2, Train},   {"Octopus", 2, Octopus},
        {"Tractor", 2, Tractor},     {"Windmill", 2, Windmill},   {"Airplane", 2, Airplane},
        {"Chapel", 1, Church},
    };
}

}  // namespace content
