// Runs the built cellpack executable as a child process, feeding its standard input through a
// pipe and collecting standard output and standard error through pipes.
#pragma once

#include <string>
#include <vector>

struct RunOptions {
  std::vector<std::string> args{};
  std::string stdinPath{};   // when set, standard input is this file, not the pipe
  std::string stdoutPath{};  // when set, standard output is this file, not the pipe
  bool closeStdout = false;
  bool brokenStdoutPipe = false;  // standard output is a pipe nobody reads
  bool ignoreSigpipe = false;
};

struct RunResult {
  std::string out;
  std::string err;
  int exitStatus = -1;  // -1 when a signal ended the process
  int signal = 0;
};

RunResult runCellpack(const std::string& input, const RunOptions& options = {});
