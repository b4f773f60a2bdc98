#pragma once
// Large blocks (decoded pictures, sample buffers, packets of key frames) come from the system and
// go back to it when freed. By default glibc raises its mmap threshold to the size of the first
// such block freed and from then on serves them from per-thread arenas, where the streaming
// threads of a player leave tens of megabytes resident that nothing uses.
void KeepLargeBlocksOutOfTheHeap();
