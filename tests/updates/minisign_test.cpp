// Signature checking: keys and signatures in minisign's formats, including
// one made by the minisign tool itself, a table of tampered signatures, and
// the compiled-in key.
#include "updates/minisign.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/app_config.h"
#include "test_signing.h"

namespace tavrun::updates {
namespace {

namespace fs = std::filesystem;

Digest digest_of(std::string_view data) {
  Prehash hash;
  // Two pieces: the streamed hash must equal the one over the whole file.
  const auto half = data.size() / 2;
  // For the 13 bytes of "package bytes" the pieces are 6 and 7 long; empty data gives two empty
  // updates.
  hash.update({reinterpret_cast<const std::uint8_t*>(data.data()), half});
  hash.update({reinterpret_cast<const std::uint8_t*>(data.data()) + half, data.size() - half});
  return hash.finish();
}

// Done, or what refused the package.
shell::Status check(const std::string& key_file, const std::string& signature_base64, std::string_view data,
                    std::string_view version) {
  const auto key = parse_public_key(key_file);
  const auto signature = parse_signature(signature_base64);
  // Both texts are parsed before either is judged, and a bad key is reported ahead of a bad
  // signature. `verify` is reached only with both at hand.
  if (!key) return shell::Failure{shell::FailureCode::signature, "key"};
  if (!signature) return shell::Failure{shell::FailureCode::signature, "signature"};
  return verify(*key, *signature, digest_of(data), version);
}

TEST(Minisign, AcceptsItsOwnSignature) {
  test::TestKey key;
  EXPECT_EQ(key.public_file().size(), 152u);
  EXPECT_TRUE(check(key.public_file(), key.sign("package bytes", "1.3.5"), "package bytes", "1.3.5").ok());
}

// Lines count from zero, and `at` is a position in the line's own text, which is still base64
// after the outer layer is taken off. It must lie inside the line.
std::string flip_in_base64(const std::string& base64_text, std::size_t line, std::size_t at) {
  // Decode the file, flip one byte of the given line's decoded value, encode again.
  const std::string text = [&] {
    // Decoded data is shorter than its base64, so a buffer of the input's size is enough; `length`
    // then cuts it to what was written.
    std::string out(base64_text.size(), '\0');
    std::size_t length = 0;
    sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), base64_text.data(), base64_text.size(),
                      nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
    out.resize(length);
    return out;
  }();
  std::istringstream lines(text);
  std::string result, current;
  for (std::size_t i = 0; std::getline(lines, current); ++i) {
    if (i == line) current[at] = static_cast<char>(current[at] == 'A' ? 'B' : 'A');
    result += current + "\n";
  }
  return test::base64(result);
}

TEST(Minisign, RefusesTamperedSignatures) {
  test::TestKey key, other;
  const std::string data = "package bytes";
  const std::string good = key.sign(data, "1.3.5");
  // `name` is printed when a row is wrongly accepted, since the loop below gives no other hint of
  // which one it was.
  struct Case {
    const char* name;
    std::string key_file, signature, data, version;
  } cases[] = {
      {"a flipped byte in the package", key.public_file(), good, "package bytez", "1.3.5"},
      {"another key", other.public_file(), good, data, "1.3.5"},
      {"same key id, other key", other.public_file(), [&] {
         // Signed with the secret key that belongs to the key file used here, but carrying the id
         // of `key`. The signatures fit, so only the comparison of ids can refuse it.
         test::TestKey forged = other;
         forged.id = key.id;
         return forged.sign(data, "1.3.5");
       }(), data, "1.3.5"},
      {"an edited trusted comment",
       key.public_file(),
       [&] {
         // The edit comes after signing and leaves the version alone. The package's own signature
         // still fits, so the refusal has to come from the second one, which covers the trusted
         // comment.
         auto text = key.signature_file(data, "timestamp:1\tversion:1.3.5");
         text.replace(text.find("timestamp:1"), 11, "timestamp:2");
         return test::base64(text);
       }(),
       data, "1.3.5"},
      {"another signed version", key.public_file(), key.sign(data, "1.3.6"), data, "1.3.5"},
      {"no signed version", key.public_file(), test::base64(key.signature_file(data, "timestamp:1")), data, "1.3.5"},
      {"a flipped byte in the signature line", key.public_file(), flip_in_base64(good, 1, 20), data, "1.3.5"},
      {"not base64", key.public_file(), "not base64 at all!", data, "1.3.5"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(check(c.key_file, c.signature, c.data, c.version).ok()) << c.name;
  }
}

TEST(Minisign, RefusesMalformedKeys) {
  test::TestKey key;
  // In order: nothing at all, a text too short to be a key file, a file whose key line decodes to
  // three bytes, and a real file cut short. The cut at 100 characters falls between groups of
  // four, so the outer base64 still decodes, to 75 bytes, and it is the key line, left with 19
  // characters, that must be refused.
  for (const std::string text : {std::string(), std::string("RWQ"), test::base64("untrusted comment: x\nAAAA\n"),
                                 key.public_file().substr(0, 100)}) {
    EXPECT_FALSE(parse_public_key(text)) << text;
  }
}

TEST(Minisign, ReadsTheVersionOnlyFromItsOwnWord) {
  // Words end at a tab or a space, and the version counts only where a word begins with
  // "version:". In "file:version:1.3.5" the word begins with "file:", and an empty value is no
  // version either.
  EXPECT_EQ(signed_version("timestamp:1\tversion:1.3.5"), "1.3.5");
  EXPECT_EQ(signed_version("version:1.3.5 file:tavrun"), "1.3.5");
  EXPECT_EQ(signed_version("file:version:1.3.5"), std::nullopt);
  EXPECT_EQ(signed_version("version:"), std::nullopt);
}

// The minisign tool's own files: a key without a password, a prehashed
// signature with the version in its trusted comment.
TEST(Minisign, ReadsTheToolsFormat) {
  // The tool is optional on a test machine, so its absence skips the test instead of failing it.
  if (std::system("command -v minisign >/dev/null 2>&1") != 0) GTEST_SKIP() << "minisign is not installed";
  // The process id keeps parallel runs apart; the folder is cleared first in case an earlier
  // process with the same id left one behind.
  const fs::path dir = fs::temp_directory_path() / ("tavrun-minisign-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "package", std::ios::binary) << "the new program\n";
  const std::string d = "'" + dir.string() + "'/";
  ASSERT_EQ(std::system(("minisign -G -W -p " + d + "key.pub -s " + d + "key.sec >/dev/null 2>&1").c_str()), 0);
  // The tool puts the signature next to the package, as package.minisig, which is read below.
  ASSERT_EQ(std::system(("minisign -S -s " + d + "key.sec -m " + d + "package -t 'version:1.3.5' >/dev/null 2>&1").c_str()),
            0);
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The comment line names the key id without leading zeros, so only the key
  // line has a fixed length: algorithm, id and key in base64.
  const auto key_text = read(dir / "key.pub");
  const auto key_line_start = key_text.find('\n') + 1;
  // 2 + 8 + 32 = 42 bytes are 14 groups of three, hence 56 characters without padding.
  EXPECT_EQ(key_text.find('\n', key_line_start) - key_line_start, 56u) << key_text;
  // The parsers take the base64 of a whole file, so the tool's text files get that outer layer
  // here.
  const auto key_file = test::base64(key_text);
  const auto signature = test::base64(read(dir / "package.minisig"));
  EXPECT_TRUE(check(key_file, signature, read(dir / "package"), "1.3.5").ok());
  EXPECT_FALSE(check(key_file, signature, "the new program?\n", "1.3.5").ok());
  fs::remove_all(dir);
}

TEST(Minisign, TheCompiledInKeyParsesWhenSet) {
  std::string key(config::updater_pubkey());
  key.erase(0, key.find_first_not_of(" \t\r\n"));
  // A key of blanks only is already empty by now. The search then finds nothing, and npos + 1
  // wraps to 0, which makes this erase harmless.
  key.erase(key.find_last_not_of(" \t\r\n") + 1);
  if (key.empty()) GTEST_SKIP() << "this build has no release feed key";
  EXPECT_TRUE(parse_public_key(key));
}

}  // namespace
}  // namespace tavrun::updates
