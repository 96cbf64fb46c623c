/*
 * Writes the manifest as JSON and reads it back strictly. Reading makes two passes over the text:
 * a SAX pass that refuses repeated keys, then a normal parse whose five values are picked by key
 * or by position and checked for type and range. Any mismatch gives nullopt, never a half-filled
 * manifest.
 */
#include "backup/manifest.h"

#include <nlohmann/json.hpp>

#include <array>
#include <set>

namespace tavrun::backup {

namespace {

using Json = nlohmann::ordered_json;

// The order is part of the format: array manifests are read by these positions, and read_manifest
// takes index 0 as app, 1 as format and so on.
constexpr std::array<const char*, 5> kKeys{"app", "format", "appVersion", "schemaVersion", "createdAt"};

// Parsing through the SAX interface sees every key, so a repeated one is
// refused instead of silently overwriting the first.
class DuplicateKeyCheck : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    keys_.emplace_back();
    return true;
  }
  // Returning false stops the parse. Each open object has its own set, so {"a":1,"a":2} is refused
  // while {"a":1,"b":{"a":2}} passes.
  bool key(string_t& key) override { return keys_.back().insert(key).second; }
  bool end_object() override {
    keys_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::vector<std::set<std::string>> keys_;
};

// Takes integers only: 1.0 is a float and is refused, as is any value that does not fit T. For a
// 32-bit field 4294967295 passes and 4294967296 does not.
template <class T>
bool read_number(const Json& value, T& out) {
  if (!value.is_number_integer()) return false;
  if constexpr (std::is_unsigned_v<T>) {
    // The parser stores a number without a minus sign as unsigned and one with it as signed, so
    // both forms need their own range check before the cast.
    if (value.is_number_unsigned()) {
      const auto n = value.get<std::uint64_t>();
      if (n > std::numeric_limits<T>::max()) return false;
      out = static_cast<T>(n);
      return true;
    }
    const auto n = value.get<std::int64_t>();
    if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(n);
    return true;
  } else {
    // An unsigned value above INT64_MAX would turn negative in the conversion below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = value.get<std::int64_t>();
    return true;
  }
}

}  // namespace

std::string write_manifest(const Manifest& manifest) {
  Json json = Json::object();
  json["app"] = manifest.app;
  json["format"] = manifest.format;
  json["appVersion"] = manifest.app_version;
  json["schemaVersion"] = manifest.schema_version;
  json["createdAt"] = manifest.created_at;
  // dump throws when a string is not valid UTF-8, so both text fields must be.
  return json.dump(2);
}

std::optional<Manifest> read_manifest(std::string_view text) {
  DuplicateKeyCheck check;
  if (!Json::sax_parse(text, &check)) return std::nullopt;
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  // These point into `json`, which must therefore outlive them and stay unchanged.
  std::array<const Json*, 5> values{};
  if (json.is_array()) {
    // An array must have exactly five elements, whereas an object may carry extra keys.
    if (json.size() != values.size()) return std::nullopt;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = &json[i];
  } else if (json.is_object()) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      auto found = json.find(kKeys[i]);
      if (found == json.end()) return std::nullopt;
      values[i] = &*found;
    }
  } else {
    return std::nullopt;
  }
  Manifest manifest;
  if (!values[0]->is_string() || !values[2]->is_string()) return std::nullopt;
  manifest.app = values[0]->get<std::string>();
  manifest.app_version = values[2]->get<std::string>();
  if (!read_number(*values[1], manifest.format) || !read_number(*values[3], manifest.schema_version) ||
      !read_number(*values[4], manifest.created_at)) {
    return std::nullopt;
  }
  return manifest;
}

}  // namespace tavrun::backup
