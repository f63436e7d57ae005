/* Symbol export of the front library: built with hidden visibility, so only
 * declarations marked ISOCAMX_EXPORT are its interface. */
#ifndef ISOCAMX_ISOCAMXEXPORT_H
#define ISOCAMX_ISOCAMXEXPORT_H

#define ISOCAMX_EXPORT __attribute__((visibility("default")))

#endif
