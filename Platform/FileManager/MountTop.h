// The top folder of the mount that holds an item: the volume's own folder,
// which lasts as long as the volume, unlike any item on it.
#pragma once

#include <string>
#include <sys/types.h>

// path is absolute; device is the device the item lies on.
std::string fsMountTop(const std::string& path, dev_t device);
