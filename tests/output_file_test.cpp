#include "io/output_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public TemporaryFolderTest {
 protected:
  // writeFileWhole, with what it said kept in error_.
  bool write(const fs::path& path, std::string_view bytes) {
    error_.clear();
    return writeFileWhole(path.string(), bytes, &error_);
  }

  std::string error_;
};

// The permission bits of `path`, set-user-ID, set-group-ID and sticky included.
unsigned modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST_F(OutputFileTest, WritesANewFileOrReplacesAnOldOneWhole) {
  const fs::path target = folder_ / "screen.bin";
  EXPECT_TRUE(write(target, "first"));
  EXPECT_EQ(contentOf(target), "first");
  EXPECT_TRUE(write(target, std::string(100000, 'x')));
  EXPECT_EQ(contentOf(target), std::string(100000, 'x'));
  EXPECT_EQ(error_, "");
  EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, WritesInPiecesAndReplacesOnlyWhenFinished) {
  const fs::path target = folder_ / "screen.ans";
  EXPECT_TRUE(write(target, "old"));
  {
    OutputFile output;
    ASSERT_TRUE(output.open(target.string(), &error_)) << error_;
    EXPECT_TRUE(output.write("new ", &error_));
    EXPECT_TRUE(output.write("picture", &error_));
    EXPECT_EQ(contentOf(target), "old");  // until it is finished
    EXPECT_TRUE(output.finish(&error_)) << error_;
  }
  EXPECT_EQ(contentOf(target), "new picture");
  EXPECT_EQ(entries(), 1);
  {
    // A writer that fails part of the way never finishes its output.
    OutputFile output;
    ASSERT_TRUE(output.open(target.string(), &error_)) << error_;
    EXPECT_TRUE(output.write("half", &error_));
    EXPECT_EQ(entries(), 2);
  }
  EXPECT_EQ(contentOf(target), "new picture");
  EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, AFailedWriteLeavesTheOldFileAndNoStrayFile) {
  const fs::path target = folder_ / "screen.bin";
  EXPECT_TRUE(write(target, "kept"));
  // A file size limit makes the write fail part of the way, as a full disk would.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit small = oldLimit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = write(target, std::string(100000, 'x'));
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error_, "write error: File too large");
  EXPECT_EQ(contentOf(target), "kept");
  EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, AFailedRenameLeavesNoStrayFile) {
  const fs::path target = folder_ / "a folder";
  fs::create_directory(target);
  fs::create_directory(target / "inside");  // a folder that is not empty cannot be replaced
  EXPECT_FALSE(write(target, "bytes"));
  EXPECT_EQ(error_.substr(0, 13), "write error: ");
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, AMissingFolderIsReported) {
  EXPECT_FALSE(write(folder_ / "missing" / "screen.bin", "bytes"));
  EXPECT_EQ(error_, "write error: No such file or directory");
  EXPECT_EQ(entries(), 0);
}

TEST_F(OutputFileTest, KeepsASymbolicLinkAndReplacesWhatItPointsAt) {
  const fs::path target = folder_ / "screen.bin";
  const fs::path link = folder_ / "link.bin";
  EXPECT_TRUE(write(target, "old"));
  fs::create_symlink(target.filename(), link);
  EXPECT_TRUE(write(link, "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contentOf(target), "new");
  EXPECT_EQ(entries(), 2);
}

TEST_F(OutputFileTest, CreatesTheFileADanglingLinkLeadsTo) {
  fs::create_directories(folder_ / "sub" / "deeper");
  const struct {
    const char* name;
    std::vector<std::pair<const char*, std::string>> links;  // name, what it leads to
    const char* written;  // the name given to writeFileWhole
    const char* created;  // where the file appears
  } cases[] = {
      {"relative", {{"d.bin", "sub/notyet.bin"}}, "d.bin", "sub/notyet.bin"},
      {"absolute", {{"d.bin", (folder_ / "sub" / "notyet.bin").string()}}, "d.bin",
       "sub/notyet.bin"},
      {"relative to the link's own folder",
       {{"sub/deeper/d.bin", "../notyet.bin"}},
       "sub/deeper/d.bin",
       "sub/notyet.bin"},
      {"a chain of links",
       {{"d.bin", "sub/e.bin"}, {"sub/e.bin", "deeper/notyet.bin"}},
       "d.bin",
       "sub/deeper/notyet.bin"},
  };
  for (const auto& c : cases) {
    for (const auto& [name, leadsTo] : c.links) {
      fs::create_symlink(leadsTo, folder_ / name);
    }
    EXPECT_TRUE(write(folder_ / c.written, "new")) << c.name << ": " << error_;
    EXPECT_EQ(contentOf(folder_ / c.created), "new") << c.name;
    for (const auto& [name, leadsTo] : c.links) {
      EXPECT_TRUE(fs::is_symlink(folder_ / name)) << c.name << ": " << name;
      EXPECT_EQ(fs::read_symlink(folder_ / name), leadsTo) << c.name << ": " << name;
      fs::remove(folder_ / name);
    }
    fs::remove(folder_ / c.created);
    EXPECT_EQ(entries(), 1) << c.name << ": no stray file";
    EXPECT_TRUE(fs::is_empty(folder_ / "sub" / "deeper")) << c.name << ": no stray file";
  }
}

TEST_F(OutputFileTest, RefusesALinkIntoAMissingFolderAndLeavesItAsItWas) {
  const fs::path link = folder_ / "d.bin";
  fs::create_symlink("missing/notyet.bin", link);
  EXPECT_FALSE(write(link, "new"));
  EXPECT_EQ(error_, "is a symbolic link to " + (folder_ / "missing" / "notyet.bin").string() +
                        ", in a folder that does not exist");
  EXPECT_EQ(fs::read_symlink(link), "missing/notyet.bin");
  EXPECT_EQ(entries(), 1) << "no stray file";
}

TEST_F(OutputFileTest, GivesANewFileTheUsualModeAndKeepsTheModeOfAReplacedOne) {
  const struct {
    const char* name;
    mode_t umask;
    std::optional<unsigned> before;  // the mode of the file replaced, if there is one
    unsigned after;
  } cases[] = {
      {"new, umask 022", 0022, std::nullopt, 0644},
      {"new, umask 077", 0077, std::nullopt, 0600},
      {"new, umask 0", 0, std::nullopt, 0666},
      {"replaced, umask ignored", 0077, 0664, 0664},
      {"replaced, read-only", 0022, 0444, 0444},
      {"replaced, set-user-ID dropped", 0022, 04755, 0755},
      {"replaced, set-group-ID dropped", 0022, 02750, 0750},
      {"replaced, sticky dropped", 0022, 01666, 0666},
  };
  const fs::path target = folder_ / "screen.bin";
  for (const auto& c : cases) {
    if (c.before) {
      ASSERT_TRUE(write(target, "old")) << error_;
      ASSERT_EQ(chmod(target.c_str(), *c.before), 0);
      ASSERT_EQ(modeOf(target), *c.before) << c.name;
    }
    const mode_t oldMask = umask(c.umask);
    const bool written = write(target, "new");
    umask(oldMask);
    EXPECT_TRUE(written) << c.name << ": " << error_;
    EXPECT_EQ(modeOf(target), c.after) << c.name;
    fs::remove(target);
  }
}

TEST_F(OutputFileTest, KeepsAFileThatTheUserMayNotWriteTo) {
  // Run as a user who owns neither the file nor the right to write it; root may write any file,
  // so a root test run takes another user's part in a child process.
  const fs::path target = folder_ / "screen.bin";
  ASSERT_TRUE(write(target, "kept")) << error_;
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);  // the folder is everyone's to write in
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(3);
    }
    std::string error;
    const bool written = writeFileWhole(target.string(), "new", &error);
    _exit(!written && error == "write error: Permission denied" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written over, or another message; 3: no other user";
  EXPECT_EQ(contentOf(target), "kept");
  EXPECT_EQ(entries(), 1) << "no stray file";
}

TEST_F(OutputFileTest, WritesIntoAFifoRatherThanOverIt) {
  // A device such as /dev/null is the same case: renaming a file over it would replace it.
  const fs::path fifo = folder_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // open before any writer
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(write(fifo, "bytes"));
  std::array<char, 16> received{};
  const ssize_t got = read(reader, received.data(), received.size());
  close(reader);
  EXPECT_EQ(std::string(received.data(), got > 0 ? static_cast<std::size_t>(got) : 0), "bytes");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, WritesThroughADescriptorItIsNamedByAsItIsOpen) {
  const fs::path target = folder_ / "log.txt";
  const struct {
    const char* name;   // N stands for the descriptor's number
    int flags;          // how the descriptor is open; -1: it is not
    const char* after;  // the file's content after two writes of "new", or the error
  } cases[] = {
      {"/dev/fd/N", O_WRONLY | O_APPEND, "earlier\nnewnew"},
      {"/proc/self/fd/N", O_WRONLY | O_APPEND, "earlier\nnewnew"},
      {"/dev/fd/N", O_RDWR, "newnewr\n"},  // from where it stands, not cut short
      {"/dev/fd/N", O_RDONLY, "write error: Bad file descriptor"},
      {"/dev/fd/N", -1, "write error: Bad file descriptor"},
      // Names that the system does not give a descriptor.
      {"/dev/fd/0N", O_WRONLY | O_APPEND, "write error: No such file or directory"},
      {"/dev/fd/N.txt", O_WRONLY | O_APPEND, "write error: No such file or directory"},
  };
  // A descriptor number well away from the ones the test runner has open.
  const int fd = 40;
  for (const auto& c : cases) {
    std::string name = c.name;
    name.replace(name.find('N'), 1, std::to_string(fd));
    const std::string what = name + ", open " + std::to_string(c.flags);
    ASSERT_TRUE(write(target, "earlier\n")) << error_;
    struct stat old {};
    ASSERT_EQ(stat(target.c_str(), &old), 0);
    if (c.flags >= 0) {
      const int opened = open(target.c_str(), c.flags | O_CLOEXEC);
      ASSERT_GE(opened, 0) << what;
      ASSERT_EQ(dup2(opened, fd), fd) << what;
      close(opened);
    } else {
      close(fd);
    }
    const bool first = write(name, "new");
    const std::string firstError = error_;
    const bool second = write(name, "new");
    if (c.flags >= 0) {
      EXPECT_EQ(close(fd), 0) << what << ": the descriptor is still open";
    }
    if (c.after[0] == 'w') {  // the error of a failed write
      EXPECT_FALSE(first || second) << what;
      EXPECT_EQ(firstError, c.after) << what;
      EXPECT_EQ(contentOf(target), "earlier\n") << what;
    } else {
      EXPECT_TRUE(first && second) << what << ": " << firstError << error_;
      EXPECT_EQ(contentOf(target), c.after) << what;
    }
    struct stat now {};
    ASSERT_EQ(stat(target.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, old.st_ino) << what << ": the file was replaced";
    EXPECT_EQ(entries(), 1) << what << ": no stray file";
  }
}

}  // namespace
