/*
 * Hands ProgramRun and the arguments to the run-time's console start-up.
 */
#include "driver/program_run.h"
#include "runtime/startup.h"

int main(int argc, char** argv) { rt::RunConsoleProgram(argc, argv, driver::ProgramRun); }
