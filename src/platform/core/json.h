#pragma once
// A small JSON reader for the scene files that keeps the line of every value, so a message can
// point the level designer at the place ("level07.json:42"). nlohmann/json, used elsewhere,
// does not report where a value stood.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

struct JsonMember;

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  bool isInteger = false;  // written without fraction or exponent
  std::string string;
  std::vector<JsonValue> array;
  std::vector<JsonMember> object;  // in file order
  int line = 0;

  const JsonValue* get(std::string_view key) const;  // an object's member, or null
  bool isNumber() const { return type == Type::Number; }
  bool isString() const { return type == Type::String; }
  bool isArray() const { return type == Type::Array; }
  bool isObject() const { return type == Type::Object; }
  bool isBool() const { return type == Type::Bool; }
  const char* typeName() const;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

struct JsonError {
  int line = 0;
  std::string message;
};

// Parses a whole document. Nesting deeper than 64 levels is an error, not a stack overflow.
bool parseJson(std::string_view text, JsonValue& out, JsonError& err);

}  // namespace tt
