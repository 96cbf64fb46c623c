// Reading a message's body: all of it, or a failure, never a part taken for
// the whole (a file saved from a cut-off body would look saved).
#include "shell/channel/ipc_scheme.h"

#include <fcntl.h>
#include <gio/gunixinputstream.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrun::shell {
namespace {

TEST(IpcBody, ReadsABodyLargerThanOneReadWhole) {
  std::string sent(200 * 1024, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i % 251);
  GInputStream* stream = g_memory_input_stream_new_from_data(sent.data(), static_cast<gssize>(sent.size()), nullptr);
  std::string body;
  std::string error;
  EXPECT_TRUE(read_whole_stream(stream, body, error)) << error;
  g_object_unref(stream);
  EXPECT_EQ(body, sent);
}

TEST(IpcBody, AFailedReadIsAFailure) {
  // Reading a folder fails at the first read.
  const int fd = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  GInputStream* stream = g_unix_input_stream_new(fd, TRUE);
  std::string body;
  std::string error;
  EXPECT_FALSE(read_whole_stream(stream, body, error));
  g_object_unref(stream);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tavrun::shell
