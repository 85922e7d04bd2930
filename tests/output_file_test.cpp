#include "io/output_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;

using OutputFileTest = TemporaryFolderTest;

TEST_F(OutputFileTest, WritesANewFileOrReplacesAnOldOneWhole) {
  const fs::path target = folder_ / "screen.bin";
  EXPECT_EQ(writeFileWhole(target.string(), "first"), 0);
  EXPECT_EQ(contentOf(target), "first");
  EXPECT_EQ(writeFileWhole(target.string(), std::string(100000, 'x')), 0);
  EXPECT_EQ(contentOf(target), std::string(100000, 'x'));
  EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, AFailedWriteLeavesTheOldFileAndNoStrayFile) {
  const fs::path target = folder_ / "screen.bin";
  EXPECT_EQ(writeFileWhole(target.string(), "kept"), 0);
  // A file size limit makes the write fail part of the way, as a full disk would.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit small = oldLimit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = writeFileWhole(target.string(), std::string(100000, 'x'));
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(contentOf(target), "kept");
  EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, AFailedRenameLeavesNoStrayFile) {
  const fs::path target = folder_ / "a folder";
  fs::create_directory(target);
  fs::create_directory(target / "inside");  // a folder that is not empty cannot be replaced
  EXPECT_NE(writeFileWhole(target.string(), "bytes"), 0);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, AMissingFolderIsReported) {
  EXPECT_EQ(writeFileWhole((folder_ / "missing" / "screen.bin").string(), "bytes"), ENOENT);
  EXPECT_EQ(entries(), 0);
}

TEST_F(OutputFileTest, KeepsASymbolicLinkAndReplacesWhatItPointsAt) {
  const fs::path target = folder_ / "screen.bin";
  const fs::path link = folder_ / "link.bin";
  EXPECT_EQ(writeFileWhole(target.string(), "old"), 0);
  fs::create_symlink(target.filename(), link);
  EXPECT_EQ(writeFileWhole(link.string(), "new"), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contentOf(target), "new");
  EXPECT_EQ(entries(), 2);
}

TEST_F(OutputFileTest, WritesIntoAFifoRatherThanOverIt) {
  // A device such as /dev/null is the same case: renaming a file over it would replace it.
  const fs::path fifo = folder_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // open before any writer
  ASSERT_GE(reader, 0);
  EXPECT_EQ(writeFileWhole(fifo.string(), "bytes"), 0);
  std::array<char, 16> received{};
  const ssize_t got = read(reader, received.data(), received.size());
  close(reader);
  EXPECT_EQ(std::string(received.data(), got > 0 ? static_cast<std::size_t>(got) : 0), "bytes");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(entries(), 1);
}

}  // namespace
