// The defect lists as a line-oriented text file: marker lines, the creation
// time, a line of counts and sensor size, then one line per record (a
// cluster as its box line followed by one line per run of defective pixels
// in each box row). Each list class writes and reads its own revision; the
// stream forms let a reader be tested and fuzzed from memory.
#pragma once

#include "CBlemishPixel.h"
#include "DarkroomExport.h"

#include <iosfwd>
#include <string>

// Text-file results of Load.
enum DefectTextResult
{
    kDefectTextRead = 0,
    kDefectTextNotOpened = -1,
    kDefectTextNoCountLine = -2,
    kDefectTextCountsDiffer = -3,
};

// Moves `line` past its first tab (the whole text stays when there is none),
// takes the removed characters off `length` and reads the decimal integer at
// the start of what remains into `value` (unchanged when there is none). The
// separator is always a tab. Returns 1.
DARKROOM_EXPORT int GetNextInteger(std::string& line, int& length, std::string separator, int& value);

// The file of each class, written to a stream. Returns 0, or -1 when the
// stream failed.
DARKROOM_EXPORT int WriteDefectListText(std::ostream& out, CBlemishPixel& list);
DARKROOM_EXPORT int WriteDefectListText(std::ostream& out, CBlemishPixel1& list);
DARKROOM_EXPORT int WriteDefectListText(std::ostream& out, CBlemishPixel2& list);

// Reads the file of each class from a stream: 0, -2 or -3 as Load.
DARKROOM_EXPORT int ReadDefectListText(std::istream& in, CBlemishPixel& list);
DARKROOM_EXPORT int ReadDefectListText(std::istream& in, CBlemishPixel1& list);
DARKROOM_EXPORT int ReadDefectListText(std::istream& in, CBlemishPixel2& list);
