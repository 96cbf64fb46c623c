/*
 * Hands the command line to run, which never returns.
 */
#include "lib/run.h"

int main(int argc, char** argv) { tavrun::lib::run(argc, argv); }
