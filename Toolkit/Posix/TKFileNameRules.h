// The characters a file name of the system may not hold. Private to the Toolkit.
#pragma once

inline bool tk_is_forbidden_in_file_name(char16_t unit)
{
    switch (unit) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
    case 0:
        return true;
    default:
        return false;
    }
}
