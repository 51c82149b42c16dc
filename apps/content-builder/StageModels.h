#pragma once
// The stage targets' source models: block models a player recognises
// (animals, food, vehicles, buildings, toys), each with its label and the
// scale (design units to cells) the stage voxelises it at.
#include <functional>
#include <string>
#include <vector>

#include "apps/content-builder/BlockModel.h"

namespace content {

struct StageModel {
    std::string label;  // the stage's name in the stage list
    int scale;          // cells per design unit
    std::function<BlockModel()> build;
    // The first view: degrees about the vertical that turn the model's
    // front (its z = 0 side) to the camera, then degrees its top leans
    // towards the camera, so a flat model shows its shape.
    float yaw = 0;
    float tilt = 0;
    // A showpiece every ten stages: one of the biggest targets (the biggest
    // reward), more colours, framed bigger and spinning faster.
    bool special = false;
    // Spare balls beyond one per colour, tuned from the difficulty report;
    // below 0: the builder's rule of thumb.
    int spare = -1;
    // Degrees a second the target turns (the sign alternates along the list),
    // tuned from the difficulty report; 0: the builder's rule of thumb.
    float spin = 0;
};

class StageModels {
public:
    // In play order: the difficulty ramp.
    static std::vector<StageModel> All();
};

}  // namespace content
