/*
 * Runs blocks of samples through an allpass stage and through the eight-stage scene diffuser,
 * giving the same values as the per-sample process calls. A run is split wherever the circular
 * buffer wraps. Each piece is handled in vector groups of 2, 4 or 8 doubles, with a scalar loop
 * for any leftover samples. The vector width is chosen when processRun is called, based on the
 * VectorInstructions value passed in.
 */
#include "engine/AllpassStage.h"

#include "engine/VectorMath.h"

#include <algorithm>

void AllpassStage::prepare (std::size_t newLength, double newG)
{
    // A zero length is raised to 1, so the buffer always has a slot and index can wrap without
    // dividing by zero or indexing an empty vector.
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

namespace
{
template <int lanes>
GLOAMSPIRE_ALWAYS_INLINE void processRunLanes (AllpassStage& stage, double* x, int count)
{
    typedef typename VectorOf<lanes>::Double V;
    double* const slots = stage.buffer.data();
    const double g = stage.g;
    int n = 0;

    while (n < count)
    {
        // Up to the end of the buffer every sample reads and then writes its own slot, which no
        // other sample of the span touches, so the span runs several samples at a time.
        const int span = (int) std::min ((std::size_t) (count - n), stage.length - stage.index);
        double* const slot = slots + stage.index;
        double* const io = x + n;
        int i = 0;

        for (; i + lanes <= span; i += lanes)
        {
            const V d = loadVector<V> (slot + i);
            const V w = d * g + loadVector<V> (io + i);
            const V y = d - w * g;
            storeVector (slot + i, flushBelowVector (w, signalFlushLevel));
            storeVector (io + i, flushBelowVector (y, signalFlushLevel));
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
        stage.index += (std::size_t) span;

        // The wrap happens here and only here, after a span has consumed every slot up to the
        // buffer's end.
        if (stage.index == stage.length)
            stage.index = 0;
    }
}

void processRunBaseline (AllpassStage& stage, double* x, int count)
{
    processRunLanes<2> (stage, x, count);
}

#if GLOAMSPIRE_HAS_WIDE_VERSIONS
GLOAMSPIRE_TARGET_AVX2
void processRunAvx2 (AllpassStage& stage, double* x, int count)
{
    processRunLanes<4> (stage, x, count);
}

GLOAMSPIRE_TARGET_AVX512
void processRunAvx512 (AllpassStage& stage, double* x, int count)
{
    processRunLanes<8> (stage, x, count);
}
#endif
} // namespace

void AllpassStage::processRun (double* x, int count, VectorInstructions instructions)
{
#if GLOAMSPIRE_HAS_WIDE_VERSIONS
    // Every enumerator returns or breaks, so baseline and any unhandled value fall through to the
    // 2-lane code.
    switch (instructions)
    {
        case VectorInstructions::avx512:
            return processRunAvx512 (*this, x, count);
        case VectorInstructions::avx2:
            return processRunAvx2 (*this, x, count);
        case VectorInstructions::baseline:
            break;
    }
#else
    (void) instructions;
#endif

    processRunBaseline (*this, x, count);
}

void SceneDiffuser::processRun (double* x, int count, VectorInstructions instructions)
{
    // Each stage processes the whole block before the next stage starts. This matches the
    // per-sample chain because each stage depends only on its own input and buffer.
    for (auto& stage : stages)
        stage.processRun (x, count, instructions);
}
