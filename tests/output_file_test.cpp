#include "io/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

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

}  // namespace
