#include "run_program.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

// The programs under test, and the command that runs them (wine for Windows executables);
// set by the build.
#ifndef CELLPACK_LAUNCHER
#define CELLPACK_LAUNCHER ""
#endif

namespace {

// How long a program may wait for the end of an input pipe that its writer holds open.
constexpr int kPatienceMs = 60000;

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) {
      std::perror("pipe");
      std::abort();
    }
    read = ends[0];
    write = ends[1];
  }
};

// In the child: puts `fd` in place of `target`, or a file opened from `path` if one is given.
void redirect(int target, int fd, const std::string& path, int flags) {
  if (!path.empty()) {
    fd = open(path.c_str(), flags, 0666);
    if (fd < 0) {
      _exit(127);
    }
  }
  if (dup2(fd, target) < 0) {
    _exit(127);
  }
}

[[noreturn]] void execChild(const std::string& program, const RunOptions& options, const Pipe& in,
                            const Pipe& out, const Pipe& err, int terminal) {
  std::signal(SIGPIPE, options.ignoreSigpipe ? SIG_IGN : SIG_DFL);
  redirect(STDIN_FILENO, terminal >= 0 ? terminal : in.read, options.stdinPath, O_RDONLY);
  if (terminal >= 0) {
    close(terminal);
  }
  redirect(STDOUT_FILENO, out.write, options.stdoutPath,
           O_WRONLY | O_CREAT | (options.appendStdout ? O_APPEND : O_TRUNC));
  redirect(STDERR_FILENO, err.write, options.stderrPath,
           O_WRONLY | O_CREAT | (options.appendStderr ? O_APPEND : O_TRUNC));
  for (const int fd : {in.read, in.write, out.read, out.write, err.read, err.write}) {
    close(fd);
  }
  if (options.closeStdout) {
    close(STDOUT_FILENO);
  }
  if (options.slowNonBlockingPipes) {
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 4096);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }
  if (!options.preload.empty()) {
    setenv("LD_PRELOAD", options.preload.c_str(), 1);
    // The sanitizer runtime wants to be loaded first; here it need not be.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
  }
  std::vector<std::string> words;
  if (underWine()) {
    words.emplace_back(CELLPACK_LAUNCHER);
  }
  words.push_back(program);
  words.insert(words.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Appends what is ready on `fd` to `sink`, closing `fd` at its end.
void drain(short revents, int& fd, std::string& sink, std::size_t bytesPerRead) {
  if (revents == 0) {
    return;
  }
  std::array<char, 4096> buffer{};
  const ssize_t n = read(fd, buffer.data(), std::min(buffer.size(), bytesPerRead));
  if (n > 0) {
    sink.append(buffer.data(), static_cast<std::size_t>(n));
  } else {
    close(fd);
    fd = -1;
  }
}

RunResult runOnce(const std::string& program, const std::string& input, const RunOptions& options) {
  // The child may stop reading early (after Ctrl-Z); that must not kill the test.
  std::signal(SIGPIPE, SIG_IGN);
  Pipe in;
  Pipe out;
  Pipe err;
  int terminal = -1;  // the program's side of the pseudo-terminal
  int keyboard = -1;  // ours, on which the input is typed
  if (options.terminalStdin && openpty(&keyboard, &terminal, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty failed";
    return {};
  }
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return {};
  }
  if (pid == 0) {
    if (keyboard >= 0) {
      close(keyboard);
    }
    execChild(program, options, in, out, err, terminal);
  }
  std::string toType;
  if (options.terminalStdin) {
    close(terminal);
    // Typed ahead, a line at a time: the terminal keeps what is typed until the program reads
    // it, and Ctrl-D on an empty line ends the input.
    toType = input + (input.empty() || input.back() == '\n' ? "" : "\n") + "\x04";
  }
  close(in.read);
  close(out.write);
  close(err.write);
  if (options.brokenStdoutPipe) {
    close(out.read);
    out.read = -1;
  }

  // A slow peer: the program finds its input empty and its output full for a while, and
  // then both move in small pieces.
  const bool slow = options.slowNonBlockingPipes;
  const std::size_t bytesPerWrite = slow ? 1000 : input.size();
  const std::size_t bytesPerRead = slow ? 512 : 4096;
  if (slow) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  RunResult result;
  std::size_t written = 0;
  int toChild = in.write;
  int heldOpen = -1;  // the input pipe once all is written, with keepStdinOpen
  if (input.empty() || options.terminalStdin) {
    close(toChild);
    toChild = -1;
  } else {
    fcntl(toChild, F_SETFL, O_NONBLOCK);  // never block on a child that has stopped reading
  }
  if (!toType.empty() && write(keyboard, toType.data(), toType.size()) < 0) {
    ADD_FAILURE() << "typing on the terminal failed";
  }
  while (toChild >= 0 || out.read >= 0 || err.read >= 0) {
    std::array<pollfd, 3> fds{
        {{toChild, POLLOUT, 0}, {out.read, POLLIN, 0}, {err.read, POLLIN, 0}}};
    const int ready = poll(fds.data(), fds.size(), heldOpen >= 0 ? kPatienceMs : -1);
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      ADD_FAILURE() << "poll failed";
      break;
    }
    if (ready == 0) {  // the program waits for the end of its input: give it that
      result.waitedForTheInputToClose = true;
      close(heldOpen);
      heldOpen = -1;
      continue;
    }
    if (fds[0].revents != 0) {
      const std::size_t piece = std::min(bytesPerWrite, input.size() - written);
      const ssize_t n = write(toChild, input.data() + written, piece);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
      }
      if (written == input.size() && options.keepStdinOpen) {
        heldOpen = toChild;
      } else if ((n < 0 && errno != EAGAIN) || written == input.size()) {
        close(toChild);  // done, or the child stopped reading
      }
      if (written == input.size() || (n < 0 && errno != EAGAIN)) {
        toChild = -1;
      }
    }
    drain(fds[1].revents, out.read, result.out, bytesPerRead);
    drain(fds[2].revents, err.read, result.err, bytesPerRead);
    if (slow) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  if (heldOpen >= 0) {
    close(heldOpen);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (keyboard >= 0) {
    close(keyboard);
  }
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace

bool underWine() { return CELLPACK_LAUNCHER[0] != '\0'; }

namespace {

// Under wine on a loaded machine, a run now and then ends with status 1 having said nothing
// and written nothing, and the same run succeeds every other time (about once in 4,000 runs
// with two cores kept busy). The programs never end so of their own accord: every failure of
// theirs says why, which the native runs hold them to. So under wine such a run is made once
// more, and the test's log says so.
RunResult run(const std::string& program, const std::string& input, const RunOptions& options) {
  RunResult result = runOnce(program, input, options);
  const bool streamsSeen = options.stdoutPath.empty() && options.stderrPath.empty() &&
                           !options.closeStdout && !options.brokenStdoutPipe;
  if (underWine() && streamsSeen && result.exitStatus == 1 && result.out.empty() &&
      result.err.empty()) {
    std::cerr << "note: under wine, " << program
              << " ended with status 1 and said nothing; running it again\n";
    result = runOnce(program, input, options);
  }
  return result;
}

}  // namespace

RunResult runCellpack(const std::string& input, const RunOptions& options) {
  return run(CELLPACK_EXE, input, options);
}

RunResult runCellunpack(const std::string& input, const RunOptions& options) {
  return run(CELLUNPACK_EXE, input, options);
}

RunResult runCellconv(const std::string& input, const RunOptions& options) {
  return run(CELLCONV_EXE, input, options);
}

std::string textLines(const std::string& lines) {
  if (!underWine()) {
    return lines;
  }
  std::string crlf;
  for (const char c : lines) {
    crlf += c == '\n' ? "\r\n" : std::string(1, c);
  }
  return crlf;
}
