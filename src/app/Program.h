#pragma once

// Runs the whole program: start-up, the main window, shutdown. Returns the exit code.
int runProgram(int argc, char **argv);
