#include "io/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("output-file-test-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directory(folder_);
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }
  // The names in the folder, which must be only those a test expects: no stray files.
  [[nodiscard]] std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }
  fs::path folder_;
};

TEST_F(OutputFileTest, WritesANewFileOrReplacesAnOldOneWhole) {
  const fs::path target = folder_ / "screen.bin";
  EXPECT_EQ(writeFileWhole(target.string(), "first"), 0);
  EXPECT_EQ(contentOf(target), "first");
  EXPECT_EQ(writeFileWhole(target.string(), std::string(100000, 'x')), 0);
  EXPECT_EQ(contentOf(target), std::string(100000, 'x'));
  EXPECT_EQ(entries(), 1U);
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
  EXPECT_EQ(entries(), 1U);
}

TEST_F(OutputFileTest, AFailedRenameLeavesNoStrayFile) {
  const fs::path target = folder_ / "a folder";
  fs::create_directory(target);
  fs::create_directory(target / "inside");  // a folder that is not empty cannot be replaced
  EXPECT_NE(writeFileWhole(target.string(), "bytes"), 0);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(entries(), 1U);
}

TEST_F(OutputFileTest, AMissingFolderIsReported) {
  EXPECT_EQ(writeFileWhole((folder_ / "missing" / "screen.bin").string(), "bytes"), ENOENT);
  EXPECT_EQ(entries(), 0U);
}

}  // namespace
