/*
 * Converts between JSON values and SQLite's storage classes, one switch for each direction.
 * Parameters are bound from the value's JSON kind, and columns are read by the type SQLite reports
 * for the current row. Text leaving the database passes through a UTF-8 repair first, while text
 * going in is bound as it stands.
 */
#include "db/sql_values.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tavrun::db {

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes, which the temporary string from dump() needs: it
// is gone before the statement is stepped. The explicit size keeps any zero byte inside the text.
int bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// A TEXT value need not be valid UTF-8 (CAST of a blob makes any bytes), but
// the answer to the page must be: a bad byte becomes U+FFFD.
std::string valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    const unsigned char lead = *p;
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) length = 1;
    else if ((lead & 0xE0) == 0xC0) length = 2, min = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, min = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, min = 0x10000;
    // A stray continuation byte or a lead of 0xF8 and above leaves length at 0 and fails here, as
    // does a sequence cut off by the end.
    bool ok = length > 0 && static_cast<std::size_t>(end - p) >= length;
    // The mask keeps the lead's payload bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; ok && i < length; ++i) {
      ok = (p[i] & 0xC0) == 0x80;
      code = (code << 6) | (p[i] & 0x3F);
    }
    // Well-shaped bytes can still be wrong: C0 80 decodes to 0, below the minimum of 0x80, and ED
    // A0 80 to the surrogate 0xD800.
    ok = ok && code >= min && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (ok) {
      out.append(reinterpret_cast<const char*>(p), length);
      p += length;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so good text after a bad lead survives: C3 41 gives U+FFFD and
      // then "A".
      ++p;
    }
  }
  return out;
}

}  // namespace

int bind_value(sqlite3_stmt* statement, int index, const shell::Json& value) {
  using Type = shell::Json::value_t;
  switch (value.type()) {
    case Type::null:
      return sqlite3_bind_null(statement, index);
    case Type::boolean:
      return sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
    case Type::number_integer:
      return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    case Type::number_unsigned: {
      const auto number = value.get<std::uint64_t>();
      // 9223372036854775807 still binds as INTEGER; one more would turn negative in the cast, so
      // it goes in as a double, which may round.
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return sqlite3_bind_int64(statement, index, static_cast<std::int64_t>(number));
      }
      return sqlite3_bind_double(statement, index, static_cast<double>(number));
    }
    case Type::number_float:
      return sqlite3_bind_double(statement, index, value.get<double>());
    case Type::string:
      return bind_text(statement, index, value.get_ref<const std::string&>());
    case Type::array:
    case Type::object:
    case Type::binary:
    case Type::discarded:
      break;
  }
  return bind_text(statement, index, value.dump());
}

Status bind_values(Connection& connection, sqlite3_stmt* statement, const shell::Json& values) {
  int index = 1;
  for (const auto& value : values) {
    // A value too many stops here with SQLITE_RANGE. With too few, the remaining parameters are
    // not touched, and SQLite reads an unbound one as NULL.
    if (bind_value(statement, index, value) != SQLITE_OK) return connection.last_error();
    ++index;
  }
  return Status::done();
}

shell::Json column_value(sqlite3_stmt* statement, int column) {
  // The type is asked for before any value is fetched, since a fetch that converts the value makes
  // a later answer undefined.
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return valid_utf8(std::string_view(text ? text : "", sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
      // An empty blob comes as a null pointer with size 0, so the loop never reads it and the
      // answer is [].
      const int size = sqlite3_column_bytes(statement, column);
      shell::Json array = shell::Json::array();
      for (int i = 0; i < size; ++i) array.push_back(bytes[i]);
      return array;
    }
    default:
      return nullptr;
  }
}

}  // namespace tavrun::db
