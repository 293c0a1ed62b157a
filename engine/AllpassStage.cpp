#include "engine/AllpassStage.h"

#include <algorithm>

void AllpassStage::prepare (std::size_t newLength, double newG)
{
    length = std::max (newLength, std::size_t (1));
    buffer.assign (length, 0.0);
    index = 0;
    g = newG;
}

void AllpassStage::clear()
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
    index = 0;
}

void SceneDiffuser::clear()
{
    for (auto& stage : stages)
        stage.clear();
}
