/*
 * Writes text and line ends to standard output, checking once per line.
 */
#include "driver/line_output.h"

#include "runtime/std_out_file.h"

namespace driver {

void EndLineAndCheck() {
  rt::WriteLineEnd();
  rt::CheckInOut();
}

void WriteLine(const rt::Text& line) {
  rt::WriteText(line);
  EndLineAndCheck();
}

}  // namespace driver
