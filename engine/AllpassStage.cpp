#include "engine/AllpassStage.h"

#include "engine/VectorMath.h"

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

GLOAMSPIRE_VECTOR_CLONES
void AllpassStage::processRun (double* x, int count)
{
    double* const slots = buffer.data();
    int n = 0;

    while (n < count)
    {
        // Up to the end of the buffer every sample reads and then writes its own slot, which no
        // other sample of the span touches, so the span runs four samples at a time.
        const int span = (int) std::min ((std::size_t) (count - n), length - index);
        double* const slot = slots + index;
        double* const io = x + n;
        int i = 0;

        for (; i + 4 <= span; i += 4)
        {
            const Double4 d = load4 (slot + i);
            const Double4 w = d * g + load4 (io + i);
            const Double4 y = d - w * g;
            store4 (slot + i, flushBelow4 (w, signalFlushLevel));
            store4 (io + i, flushBelow4 (y, signalFlushLevel));
        }

        for (; i < span; ++i)
        {
            const double d = slot[i];
            const double w = d * g + io[i];
            const double y = d - w * g;
            slot[i] = flushBelow (w, signalFlushLevel);
            io[i] = flushBelow (y, signalFlushLevel);
        }

        n += span;
        index += (std::size_t) span;

        if (index == length)
            index = 0;
    }
}

void SceneDiffuser::processRun (double* x, int count)
{
    for (auto& stage : stages)
        stage.processRun (x, count);
}
