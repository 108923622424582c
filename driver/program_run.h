// The whole run of grouped-bench, between the run-time's start-up and exit.
#pragma once

namespace driver {

// Header line, timed passes with their report, control listing.
void ProgramRun();

}  // namespace driver
