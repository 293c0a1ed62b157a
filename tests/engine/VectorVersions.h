#pragma once

#include "engine/VectorInstructions.h"

#include <vector>

/** Every version of the vector code this processor runs, baseline first: what the tests compare
    bit for bit. */
inline std::vector<VectorInstructions> vectorVersionsHere()
{
    std::vector<VectorInstructions> versions { VectorInstructions::baseline };

    if (fastestVectorInstructions() != VectorInstructions::baseline)
        versions.push_back (VectorInstructions::avx2);

    if (fastestVectorInstructions() == VectorInstructions::avx512)
        versions.push_back (VectorInstructions::avx512);

    return versions;
}

inline const char* vectorVersionName (VectorInstructions version)
{
    switch (version)
    {
        case VectorInstructions::avx512:
            return "AVX-512";
        case VectorInstructions::avx2:
            return "AVX2";
        case VectorInstructions::baseline:
            break;
    }

    return "SSE2";
}
