// The durable copy from an open file: the bytes exactly, across the copy's
// own buffer size, and a source past the limit leaving nothing behind.
#include "backup/durable_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "../shell/test_app.h"
#include "backup_fixtures.h"

namespace tavrun::backup {
namespace {

namespace fs = std::filesystem;

class CopyOpenFile : public ::testing::Test {
 protected:
  // Copies `bytes`, written to a source file, with the limit `most`.
  shell::Result<std::uint64_t> copy(const std::string& bytes, std::uint64_t most) {
    std::ofstream(source, std::ios::binary) << bytes;
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    auto result = copy_open_file_durably(fd, target, most);
    ::close(fd);
    return result;
  }
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(store), {})); }

  testing::TempDir root;
  fs::path source = root.path() / "kilde.bin";
  fs::path store = (fs::create_directories(root.path() / "store"), root.path() / "store");
  fs::path target = store / "kopi.bin";
};

TEST_F(CopyOpenFile, CopiesEveryByteAcrossBufferBoundaries) {
  struct Case {
    std::size_t size;
  };
  for (const Case c : {Case{0}, Case{1}, Case{(1u << 20) - 1}, Case{1u << 20}, Case{(3u << 20) + 17}}) {
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    fs::remove(target);
    auto copied = copy(bytes, 4u << 20);
    ASSERT_TRUE(copied.ok()) << copied.failure().detail;
    EXPECT_EQ(copied.value(), c.size);
    EXPECT_TRUE(testing::read_bytes(target) == bytes) << c.size;
    EXPECT_EQ(entries(), 1u) << c.size;
  }
}

TEST_F(CopyOpenFile, ASourcePastTheLimitLeavesNothing) {
  ASSERT_TRUE(copy("0123456789", 10).ok());
  EXPECT_EQ(testing::read_bytes(target), "0123456789");
  auto over = copy("0123456789A", 10);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.failure().code, shell::FailureCode::too_large);
  // The earlier copy stays as it was, and no temporary file is left.
  EXPECT_EQ(testing::read_bytes(target), "0123456789");
  EXPECT_EQ(entries(), 1u);
}

// The bytes this process has read so far, as the kernel counts them.
std::uint64_t bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

TEST_F(CopyOpenFile, AGrownSourceIsReadOnlyJustPastTheLimit) {
  std::ofstream(source, std::ios::binary) << std::string(4u << 20, 'x');
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::uint64_t before = bytes_read_so_far();
  ASSERT_GT(before, 0u) << "no /proc/self/io here";
  auto over = copy_open_file_durably(fd, target, 10);
  const std::uint64_t read_meanwhile = bytes_read_so_far() - before;
  ::close(fd);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.failure().code, shell::FailureCode::too_large);
  // Eleven bytes tell that it is too large; the rest of the file is never read
  // (the count also holds reading /proc/self/io itself, well under this).
  EXPECT_LT(read_meanwhile, 64u * 1024) << read_meanwhile;
  EXPECT_EQ(entries(), 0u);
}

}  // namespace
}  // namespace tavrun::backup
