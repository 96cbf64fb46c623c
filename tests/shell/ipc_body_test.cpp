// Reading a message's body: all of it, or a failure, never a part taken for
// the whole (a file saved from a cut-off body would look saved); the size
// limits of JSON and raw bodies (just under, at, over), and an oversized body
// refused without the rest of it being read.
#include "shell/channel/ipc_scheme.h"

#include <fcntl.h>
#include <gio/gunixinputstream.h>
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace tavrun::shell {
namespace {

// Runs the reader to its answer on this thread's main loop.
BodyRead read_all(GInputStream* stream, std::size_t limit) {
  std::optional<BodyRead> answer;
  read_body_async(stream, limit, [&](BodyRead read) { answer = std::move(read); });
  while (!answer) g_main_context_iteration(nullptr, TRUE);
  return std::move(*answer);
}

// `size` zero bytes that cost no memory until read: untouched anonymous pages.
class ZeroBytes {
 public:
  explicit ZeroBytes(std::size_t size) : size_(size) {
    data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  }
  ~ZeroBytes() { ::munmap(data_, size_); }
  GInputStream* stream(std::size_t size) const {
    return g_memory_input_stream_new_from_data(data_, static_cast<gssize>(size), nullptr);
  }

 private:
  std::size_t size_;
  void* data_;
};

TEST(IpcBody, ReadsABodyLargerThanOnePieceWhole) {
  std::string sent(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i % 251);
  // Several pieces, one piece, and none.
  for (std::size_t size : {sent.size(), std::size_t{1000}, std::size_t{0}}) {
    GInputStream* stream = g_memory_input_stream_new_from_data(sent.data(), static_cast<gssize>(size), nullptr);
    const BodyRead read = read_all(stream, kJsonBodyLimit);
    g_object_unref(stream);
    EXPECT_EQ(read.outcome, BodyRead::Outcome::whole) << read.error;
    EXPECT_EQ(read.body, sent.substr(0, size));
  }
}

TEST(IpcBody, AFailedReadIsAFailure) {
  // Reading a folder fails at the first read.
  const int fd = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  GInputStream* stream = g_unix_input_stream_new(fd, TRUE);
  const BodyRead read = read_all(stream, kJsonBodyLimit);
  g_object_unref(stream);
  EXPECT_EQ(read.outcome, BodyRead::Outcome::failed);
  EXPECT_FALSE(read.error.empty());
  EXPECT_TRUE(read.body.empty());
}

TEST(IpcBody, LimitsAreSixtyFourMegabytesForJsonAndTwoHundredFiftySixForRaw) {
  EXPECT_EQ(body_limit(Body::json), std::size_t{67108864});
  EXPECT_EQ(body_limit(Body::raw), std::size_t{268435456});
  EXPECT_EQ(body_too_large(Body::json).code, FailureCode::too_large);
  EXPECT_EQ(body_too_large(Body::raw).detail, "the body is over 256 MB");
}

TEST(IpcBody, ABodyUpToItsLimitIsReadAndOneByteMoreIsRefused) {
  struct Case {
    Body kind;
    long offset;  // from the limit
    BodyRead::Outcome outcome;
  };
  const Case cases[] = {
      {Body::json, -1, BodyRead::Outcome::whole},    {Body::json, 0, BodyRead::Outcome::whole},
      {Body::json, 1, BodyRead::Outcome::too_large}, {Body::raw, -1, BodyRead::Outcome::whole},
      {Body::raw, 0, BodyRead::Outcome::whole},      {Body::raw, 1, BodyRead::Outcome::too_large},
  };
  const ZeroBytes zeros(kRawBodyLimit + 1);
  for (const auto& c : cases) {
    const std::size_t size = body_limit(c.kind) + c.offset;
    SCOPED_TRACE(testing::Message() << (c.kind == Body::raw ? "raw " : "json ") << size);
    GInputStream* stream = zeros.stream(size);
    const BodyRead read = read_all(stream, body_limit(c.kind));
    g_object_unref(stream);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.body.size(), c.outcome == BodyRead::Outcome::whole ? size : 0);
  }
}

TEST(IpcBody, AnOversizedBodyIsRefusedWithoutReadingTheRest) {
  const std::size_t sent = std::size_t{1} << 30;
  const ZeroBytes zeros(sent);
  GInputStream* stream = zeros.stream(sent);
  const BodyRead read = read_all(stream, kJsonBodyLimit);
  EXPECT_EQ(read.outcome, BodyRead::Outcome::too_large);
  // One byte past the limit was taken from the stream, and no more.
  const auto taken = static_cast<std::size_t>(g_seekable_tell(G_SEEKABLE(stream)));
  g_object_unref(stream);
  EXPECT_EQ(taken, kJsonBodyLimit + 1);
}

}  // namespace
}  // namespace tavrun::shell
