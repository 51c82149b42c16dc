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
};

class StageModels {
public:
    static std::vector<StageModel> All();
};

}  // namespace content
