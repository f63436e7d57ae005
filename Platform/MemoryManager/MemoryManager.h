// Stand-in for the platform's memory manager: non-relocatable pointer blocks
// that know their size, and relocatable blocks reached through a handle (a
// pointer to the block's current address). A handle's block can be emptied
// (purged: its address becomes null) and made again with ReallocateHandle;
// nothing here ever purges a block by itself, so locking a handle only
// records that it is locked. Failures answer null (a null pointer, a null
// handle, or an empty handle after ReallocateHandle).
#pragma once

using Ptr = char*;
using Handle = char**;
using Size = long;

// A block of the size, or null when memory is short or the size negative.
Ptr NewPtr(Size size);
// The same, filled with zeros.
Ptr NewPtrClear(Size size);
// Accepts null.
void DisposePtr(Ptr block);
Size GetPtrSize(Ptr block);

// A relocatable block of the size, or null.
Handle NewHandle(Size size);
// Accepts null.
void DisposeHandle(Handle handle);
// 0 for an empty handle.
Size GetHandleSize(Handle handle);
void HLock(Handle handle);
void HUnlock(Handle handle);
bool HIsLocked(Handle handle);
// Makes a new block of the size for the handle; the old bytes are gone. On
// failure the handle is left empty.
void ReallocateHandle(Handle handle, Size size);
// Frees the block and leaves the handle empty.
void EmptyHandle(Handle handle);
