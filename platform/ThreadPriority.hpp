// The scheduling of the calling thread.
#pragma once

// Gives the calling thread the lowest priority (nice 19), so that work it does aside from the
// main thread takes the processor only when the main thread leaves it; the other threads keep
// theirs. Does nothing where that cannot be done.
void LowerThisThreadsPriority();
