#pragma once

/** Delivers the messages that are waiting on the message queue (asynchronous calls, async
    updates, posted commands) on the calling thread, which must be the message thread. Returns
    once the queue is empty, without waiting for timers. */
void dispatchPendingMessages();
