#pragma once

namespace sys {

// Gives the system back the pages of memory the program has freed but the allocator still holds. A
// screen that closes frees its vertices, images and decoded pictures in many pieces between pieces still
// in use, and the allocator keeps those pages otherwise, so each screen visited would leave its memory
// behind. Takes a few milliseconds: call it where a pause is not seen (a screen switch).
void ReturnFreedMemory();

// From now on every large block (a picture, a frame, a file read whole, the drawing driver's textures and
// buffers) gets pages of its own that go back to the system as soon as it is freed. By default the
// allocator raises that size to the largest block freed so far, so after the first large picture is
// freed the later ones land among small blocks and their pages stay with the process after they are gone.
// Call once, early; ReuseLargeBlocks ends it.
void ReturnLargeBlocksWhenFreed();

// Ends that once start-up has made what it keeps: large blocks then stay among the others for reuse, so
// a buffer the drawing driver renews every few frames (a vertex ring of megabytes) is not given fresh
// pages, faulted in and cleared, each time.
void ReuseLargeBlocks();

}  // namespace sys
