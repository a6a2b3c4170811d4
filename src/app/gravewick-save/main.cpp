/*
 * Hands the command line and standard streams to SaveToolMain and exits with its result.
 */
#include <iostream>

#include "account/save_tool.h"

int main(int argc, char** argv) { return gw::SaveToolMain(argc, argv, std::cout, std::cerr); }
