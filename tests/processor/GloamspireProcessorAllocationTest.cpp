// Replaces the global operator new and delete of plugin_tests (every form) with versions that count
// the calls made by one thread while it has armed them, so that a test can prove that processBlock
// and the engine calls it makes never allocate or free. Disarmed, the replacements only forward to
// malloc and free, like the library's own.

#include "processor/GloamspireProcessor.h"
#include "processor/ParameterIds.h"
#include "tests/processor/ProcessorAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Only the arming thread counts: the framework's other threads may allocate at any time.
thread_local bool countingArmed = false;
// Totals shared by all threads; only a thread whose countingArmed is set adds to them. Each new
// ScopedAllocationCounter zeroes them, so only one counter should be alive at a time.
std::atomic<int> allocationCount { 0 };
std::atomic<int> freeCount { 0 };

// Counts before allocating, so even a failed attempt is recorded.
void* allocateOrNull (std::size_t size, std::size_t alignment) noexcept
{
    if (countingArmed)
        allocationCount.fetch_add (1, std::memory_order_relaxed);

    // A zero size becomes 1 because malloc (0) may return null. That null would be taken as
    // failure, sending the caller into the new-handler or a throw.
    size = size == 0 ? 1 : size;

    // malloc already guarantees alignment up to max_align_t. The plain forms pass 0 and always
    // land here.
    if (alignment <= alignof (std::max_align_t))
        return std::malloc (size);

    // posix_memalign covers larger alignments. Its memory is freed with free, so release needs
    // only one path for every form.
    void* memory = nullptr;
    return posix_memalign (&memory, alignment, size) == 0 ? memory : nullptr;
}

// Retries after each new-handler call and throws bad_alloc only when no handler is installed.
void* allocate (std::size_t size, std::size_t alignment)
{
    for (;;)
    {
        if (auto* memory = allocateOrNull (size, alignment))
            return memory;

        // As the library's own operator new: give the new-handler a chance, else fail.
        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

void release (void* memory) noexcept
{
    // Deleting a null pointer returns before counting, so it never shows up as a free.
    if (memory == nullptr)
        return;

    if (countingArmed)
        freeCount.fetch_add (1, std::memory_order_relaxed);

    std::free (memory);
}

/** Counts this thread's allocations and frees while it lives. */
class ScopedAllocationCounter
{
public:
    // Zeroes the totals before arming, so the counts cover only this counter's lifetime.
    ScopedAllocationCounter()
    {
        allocationCount = 0;
        freeCount = 0;
        countingArmed = true;
    }

    // Disarming leaves the totals as they are, so they can still be read after this scope ends.
    ~ScopedAllocationCounter() { countingArmed = false; }

    int allocations() const { return allocationCount.load(); }
    int frees() const { return freeCount.load(); }
};
} // namespace

// The throwing forms go through allocate. The nothrow forms below call allocateOrNull directly and
// return null on failure, without the handler or a throw.
void* operator new (std::size_t size) { return allocate (size, 0); }
void* operator new[] (std::size_t size) { return allocate (size, 0); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocate (size, (std::size_t) alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocate (size, (std::size_t) alignment); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size, 0); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size, 0); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateOrNull (size, (std::size_t) alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateOrNull (size, (std::size_t) alignment); }

// Every delete form ignores the size and alignment it is given, because free needs neither.
void operator delete (void* memory) noexcept { release (memory); }
void operator delete[] (void* memory) noexcept { release (memory); }
void operator delete (void* memory, std::size_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }

TEST (GloamspireProcessorAllocationTest, CounterSeesAllocationsOnlyWhileArmed)
{
    // Called through volatile pointers so that the compiler cannot drop the pair.
    void* (*volatile newPlain) (std::size_t) = &::operator new;
    void (*volatile deletePlain) (void*) noexcept = &::operator delete;
    void* (*volatile newAligned) (std::size_t, std::align_val_t) = &::operator new[];
    void (*volatile deleteAligned) (void*, std::align_val_t) noexcept = &::operator delete[];

    {
        // One plain pair and one aligned array pair must give two allocations and two frees.
        const ScopedAllocationCounter counter;
        deletePlain (newPlain (24));
        auto* aligned = newAligned (100, std::align_val_t { 64 });
        // A 64-byte alignment is above max_align_t on common platforms, so this checks the
        // posix_memalign path.
        EXPECT_EQ ((reinterpret_cast<std::uintptr_t> (aligned) % 64), 0u);
        deleteAligned (aligned, std::align_val_t { 64 });
        EXPECT_EQ (counter.allocations(), 2);
        EXPECT_EQ (counter.frees(), 2);
    }

    // Outside the counter's scope the thread is disarmed, so this pair must leave the total
    // unchanged.
    const auto allocationsBefore = allocationCount.load();
    deletePlain (newPlain (24));
    EXPECT_EQ (allocationCount.load(), allocationsBefore);
}

// Every scene, several block sizes (longer than the prepared size too) and both layouts, with
// parameter changes and scene changes between blocks as the host and the editor make them.
TEST (GloamspireProcessorAllocationTest, ProcessBlockNeverAllocatesOrFrees)
{
    using Set = juce::AudioChannelSet;
    // Includes one-sample blocks, odd sizes, and 2000, which is larger than the 512 given to
    // prepareToPlay.
    const int blockSizes[] = { 1, 64, 512, 2000, 37, 333, 1023 };

    for (const auto& layout : { Set::mono(), Set::stereo() })
    {
        const auto numChannels = layout.size();
        SCOPED_TRACE (juce::String (numChannels) + " channels");

        // A fresh processor is used for each layout, and its bus layout must be accepted before
        // preparing.
        GloamspireProcessor processor;
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (layout);
        buses.outputBuses.add (layout);
        ASSERT_TRUE (processor.setBusesLayout (buses));
        // Preparation happens outside any counted scope, so its allocations are allowed.
        processor.prepareToPlay (48000.0, 512);

        // Made once at 2000 samples so that the largest block can be filled without allocating.
        const auto voice = ProcessorAudio::makeNoise (numChannels, 2000, 0.9f, 11);
        juce::AudioBuffer<float> block (numChannels, 2000);
        int step = 0;

        for (int scene = 0; scene < SceneNames::numChoices; ++scene)
        {
            // The scene change is only requested here and is taken inside processBlock, where it
            // is counted.
            ProcessorAudio::setParameter (processor, ParameterIds::scene, (float) scene);

            for (const auto blockSize : blockSizes)
            {
                SCOPED_TRACE (juce::String (SceneNames::all[scene]) + ", blocks of " + juce::String (blockSize));

                // step runs on across scenes and sizes so the parameter values keep varying. At
                // step 3: space 10, size 58, tone 11, echo 65 and talk 1.
                for (int repeat = 0; repeat < 4; ++repeat, ++step)
                {
                    ProcessorAudio::setParameter (processor, ParameterIds::space, (float) ((step * 37) % 101));
                    ProcessorAudio::setParameter (processor, ParameterIds::size, (float) ((step * 53) % 101));
                    ProcessorAudio::setParameter (processor, ParameterIds::tone, (float) ((step * 71) % 101));
                    ProcessorAudio::setParameter (processor, ParameterIds::echo, (float) ((step * 89) % 101));
                    ProcessorAudio::setParameter (processor, ParameterIds::talk, (float) (step % 3 == 0));

                    // The buffer starts at 2000 samples and setSize avoids reallocating, so
                    // resizing needs no fresh memory. It also happens outside the counter.
                    block.setSize (numChannels, blockSize, false, false, true);

                    for (int channel = 0; channel < numChannels; ++channel)
                        block.copyFrom (channel, 0, voice, channel, 0, blockSize);

                    // The MIDI buffer is built before arming, so its construction is not counted.
                    juce::MidiBuffer midi;
                    int allocations = 0, frees = 0;

                    {
                        // Only processBlock runs while the counter is armed. The counts are copied
                        // out before the counter's destructor disarms the thread.
                        const ScopedAllocationCounter counter;
                        processor.processBlock (block, midi);
                        allocations = counter.allocations();
                        frees = counter.frees();
                    }

                    // Stops at the first block that allocates or frees; the scoped traces name the
                    // scene, block size and channel count.
                    ASSERT_EQ (allocations, 0);
                    ASSERT_EQ (frees, 0);
                }
            }
        }
    }
}
