// The lock flag of an item, kept in the extended attribute "user.tarvik.locked"
// ("1" when locked).
#pragma once

#include <string>

// followLink: a symbolic link answers for its target, as opening it does,
// rather than for itself.
bool fsIsLocked(const std::string& path, bool followLink = false);
