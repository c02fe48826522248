#include <iostream>

#include "Cli.h"
#include "UDict.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return lexoran::RunCli(argc, argv, std::cout, std::cerr, lexoran::ProgramDir());
}
