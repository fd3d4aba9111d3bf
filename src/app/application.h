#pragma once

// The whole life of the program: start-up in its fixed order, the event loop, shutdown.
int runTavimolen(int argc, char** argv);
