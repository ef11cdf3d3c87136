/*
 * Hands the command line to PebraApp::run() and returns its exit code.
 */
#include "app/PebraApp.h"

int main(int argc, char** argv) { return pebra::PebraApp::run(argc, argv); }
