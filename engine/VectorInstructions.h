#pragma once

/** The instruction sets the engine's vector work has versions for, slowest first. Each version
    does the same arithmetic in the same order, so all of them give the same results to the bit;
    the wider ones only do more lanes at once. No version lets the compiler fuse multiply-adds. */
enum class VectorInstructions
{
    baseline, // SSE2, which every x86-64 processor has: two doubles to a register
    avx2, // four doubles to a register
    avx512 // eight doubles to a register
};

#if defined(__x86_64__) && defined(__GNUC__)
#define GLOAMSPIRE_HAS_WIDE_VERSIONS 1
#define GLOAMSPIRE_TARGET_AVX2 __attribute__ ((target ("avx2")))
#define GLOAMSPIRE_TARGET_AVX512 __attribute__ ((target ("avx512f,avx512dq")))
#else
#define GLOAMSPIRE_HAS_WIDE_VERSIONS 0
#endif

#if GLOAMSPIRE_HAS_WIDE_VERSIONS
/** Asks the processor which versions it runs. */
inline VectorInstructions detectVectorInstructions()
{
    __builtin_cpu_init();

    if (__builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq"))
        return VectorInstructions::avx512;

    return __builtin_cpu_supports ("avx2") ? VectorInstructions::avx2 : VectorInstructions::baseline;
}

/** Asked once, when the library is loaded, so that the audio thread never waits for it. */
inline const VectorInstructions widestVectorInstructions = detectVectorInstructions();
#endif

/** The widest version this processor runs. */
inline VectorInstructions fastestVectorInstructions()
{
#if GLOAMSPIRE_HAS_WIDE_VERSIONS
    return widestVectorInstructions;
#else
    return VectorInstructions::baseline;
#endif
}
