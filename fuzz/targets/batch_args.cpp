// The strict reader of db_batch's arguments: any text is read or refused
// with a message, never a crash; what it reads is JSON the ordinary parser
// reads the same way.
#include <cstdint>
#include <string>
#include <string_view>

#include "db/batch_args.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  tavrun::db::BatchArgs args;
  std::string error;
  if (!tavrun::db::decode_batch_args(raw, args, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  tavrun::shell::Json parsed;
  try {
    parsed = tavrun::shell::Json::parse(raw);
  } catch (const tavrun::shell::Json::exception& refused) {
    // The one difference by design: a number beyond a double's range reads
    // as infinity here, where the ordinary parser refuses the whole text.
    FUZZ_CHECK(std::string_view(refused.what()).find("number overflow") != std::string_view::npos);
    return 0;
  }
  FUZZ_CHECK(parsed.is_object());
  FUZZ_CHECK(parsed.at("db").get<std::string>() == args.db);
  const auto& stmts = parsed.at("stmts");
  FUZZ_CHECK(stmts.is_array() && stmts.size() == args.stmts.size());
  for (std::size_t i = 0; i < stmts.size(); ++i) {
    FUZZ_CHECK(stmts[i].at("sql").get<std::string>() == args.stmts[i].sql);
    const auto params = stmts[i].contains("params") ? stmts[i].at("params") : tavrun::shell::Json::array();
    FUZZ_CHECK(params == args.stmts[i].params);
  }
  return 0;
}
