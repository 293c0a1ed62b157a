#include "MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own dispatch step of its Linux message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

void dispatchPendingMessages()
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

    // A message may post further messages; stop once a pass finds nothing to deliver.
    constexpr int maximumMessages = 10000;

    for (int i = 0; i < maximumMessages; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            return;
}
