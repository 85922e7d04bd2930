// Runs a built program (cellpack, cellunpack or cellconv, natively or under wine) as a child process,
// feeding its standard input through a pipe and collecting standard output and standard error
// through pipes.
#pragma once

#include <string>
#include <vector>

struct RunOptions {
  std::vector<std::string> args{};
  std::string stdinPath{};   // when set, standard input is this file, not the pipe
  std::string stdoutPath{};  // when set, standard output is this file, not the pipe, as `>` opens it
  bool appendStdout = false;  // with stdoutPath: opened for appending, as `>>` does
  std::string stderrPath{};   // the same for standard error (`2>`, `2>>`); then err stays empty
  bool appendStderr = false;
  bool closeStdout = false;
  bool brokenStdoutPipe = false;  // standard output is a pipe nobody reads
  bool ignoreSigpipe = false;
  // Standard input and output are non-blocking pipes, fed and drained slowly, and standard
  // output's pipe holds only 4096 bytes, so the program meets streams that are not ready.
  bool slowNonBlockingPipes = false;
  std::string preload{};  // a library the child loads first (LD_PRELOAD)
  // Standard input is a pseudo-terminal on which the input is typed, then Ctrl-D.
  bool terminalStdin = false;
  // The input pipe stays open after the input, until the program has ended (or, at the
  // latest, until a generous time has passed): a writer that waits for the answer.
  bool keepStdinOpen = false;
};

struct RunResult {
  std::string out;
  std::string err;
  int exitStatus = -1;  // -1 when a signal ended the process
  int signal = 0;
  // With keepStdinOpen: the program did not end until its input pipe was closed.
  bool waitedForTheInputToClose = false;
};

RunResult runCellpack(const std::string& input, const RunOptions& options = {});
RunResult runCellunpack(const std::string& input, const RunOptions& options = {});
RunResult runCellconv(const std::string& input, const RunOptions& options = {});

// True when the programs under test are Windows executables run under wine: the POSIX-only
// cases (signals, non-blocking streams, preloaded libraries) do not apply to them.
bool underWine();

// Lines of text for people and scripts, as they end on the system of the program under test:
// LF, or CR LF on Windows.
std::string textLines(const std::string& lines);
