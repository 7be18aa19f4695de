#pragma once

namespace sys {

// Gives the system back the pages of memory the program has freed but the allocator still holds. A
// screen that closes frees its vertices, images and decoded pictures in many pieces between pieces still
// in use, and the allocator keeps those pages otherwise, so each screen visited would leave its memory
// behind. Takes a few milliseconds: call it where a pause is not seen (a screen switch).
void ReturnFreedMemory();

}  // namespace sys
