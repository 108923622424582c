// How the program writes its lines: piece by piece to standard output, then
// the line end, then one check of the I/O result for the whole line.
#pragma once

#include "runtime/text.h"

namespace driver {

// Ends the line written so far and checks the output once for all of it;
// a failed write raises EInOutError here.
void EndLineAndCheck();

// Writes a whole line of text, ends it and checks the output.
void WriteLine(const rt::Text& line);

}  // namespace driver
