#include <unistd.h>

#include <csignal>
#include <iostream>

#include "Cli.h"
#include "Output.h"
#include "UDict.h"

int main(int argc, char** argv) {
  // Standard output through a buffer that keeps why a write failed, so the
  // message can name it.
  lexoran::FdOutputBuffer stdoutBuffer(STDOUT_FILENO);
  std::ostream out(&stdoutBuffer);
  int status = lexoran::RunCli(argc, argv, out, std::cerr, lexoran::ProgramDir());
  if (status == lexoran::kBrokenPipeStatus) {
    // The reader closed the pipe while SIGPIPE was ignored: end as a filter
    // ends when the signal is not ignored, quietly and by that signal.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return status;
}
