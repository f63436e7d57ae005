#pragma once

// Called before every write the container makes to a file, when set. Tests
// use it to stop a process at a chosen write; nothing else sets it.
namespace TiffWriteHook {

using Callback = void (*)();
void Set(Callback callback);
void BeforeWrite();

} // namespace TiffWriteHook
