#pragma once
// A small JSON reader for the NWS API's answers (GeoJSON alerts, product
// lists and products): text in, a tree of values out, or nothing for text
// that is not JSON. Strings come out as UTF-8, as sent. Bounded in nesting
// depth, so a hostile answer cannot exhaust the stack.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cirrodex::service {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind() const { return kind_; }
  bool is_object() const { return kind_ == Kind::Object; }
  bool is_array() const { return kind_ == Kind::Array; }
  bool is_string() const { return kind_ == Kind::String; }

  // The member of an object, or null for a missing one or a non-object.
  const JsonValue* member(std::string_view name) const;
  // An array's items; empty for anything else.
  const std::vector<JsonValue>& items() const { return items_; }
  // The string's text; empty for anything else.
  const std::string& text() const { return text_; }
  // The text of a string member, empty when it is missing or no string.
  std::string string_member(std::string_view name) const;
  double number() const { return number_; }
  bool boolean() const { return number_ != 0; }

 private:
  friend class JsonReader;
  Kind kind_ = Kind::Null;
  double number_ = 0;
  std::string text_;
  std::vector<JsonValue> items_;    // array items; object values
  std::vector<std::string> names_;  // object member names, in order
};

inline constexpr int kMaxJsonDepth = 64;

// The whole text as one value; nothing when it is not JSON (trailing
// bytes other than blanks included).
std::optional<JsonValue> parse_json(std::string_view text);

}  // namespace cirrodex::service
