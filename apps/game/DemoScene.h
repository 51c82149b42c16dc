#pragma once
// Builds the demo scene in code: camera, light, the spinning target holder,
// a trajectory arc, sparks, and a small HUD with a label, a button and a bar.
class DemoDirector;

class DemoScene {
public:
    static DemoDirector& Build();
};
