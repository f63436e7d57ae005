// Sends each line of a fuzz input as one text command to a named handler,
// the way a script or console sends them; a line ends at its first zero
// byte, as the C string it is sent as.
#pragma once

#include "TKTsm.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline void SendTextCommands(const char* handler, const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        TKTsmSendMessage(handler, text.substr(start, end - start).c_str());
        start = end + 1;
    }
}
