/*
 * Program entry point: hands the arguments to Main and returns its result.
 */
#include "app/App.h"

int main(int argc, char** argv) { return fen::app::Main(argc, argv); }
