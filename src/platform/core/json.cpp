/*
 * Reads JSON text by recursive descent into a tree of values that remember their lines. One cursor
 * and one line counter are shared by all the parsing steps, each of which moves the cursor past
 * what it accepts. The first failure records its message and line, and false is then passed
 * straight up through the callers. After a failure the output may hold a partly built tree.
 */
#include "platform/core/json.h"

#include <cstdlib>
#include <cstring>

namespace tt {

// Scans in file order; a value that isn't an object has no members, so it gives null as well.
const JsonValue* JsonValue::get(std::string_view key) const {
  for (auto& [k, v] : object)
    if (k == key) return &v;
  return nullptr;
}

// The names carry their article so that they fit straight into a message.
const char* JsonValue::typeName() const {
  switch (type) {
    case Type::Null: return "null";
    case Type::Bool: return "true/false";
    case Type::Number: return "a number";
    case Type::String: return "a string";
    case Type::Array: return "a list";
    case Type::Object: return "an object";
  }
  return "?";
}

namespace {

// Bounds the recursion in value(): the root has depth 0, so a value at depth 64 still parses and
// one at 65 fails.
constexpr int kMaxDepth = 64;

struct Parser {
  std::string_view s;
  size_t i = 0;
  int line = 1;
  JsonError* err;

  // Always returns false so that callers can report and leave in one statement. The line is where
  // the cursor stands, which may be past the start of the faulty value.
  bool fail(const std::string& m) {
    err->line = line;
    err->message = m;
    return false;
  }
  // The only place that counts lines, which holds because str() rejects raw line breaks. A comment
  // stops before its line break, so the next pass counts it.
  void skip() {
    while (i < s.size()) {
      char c = s[i];
      if (c == '\n') {
        ++line;
        ++i;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
        // Line comments let level designers annotate their files.
        while (i < s.size() && s[i] != '\n') ++i;
      } else {
        break;
      }
    }
  }
  // Moves the cursor only on a match, so words can be tried in turn. What follows isn't checked
  // here: in "truex" the x is left for the caller to reject.
  bool literal(const char* word) {
    size_t n = std::strlen(word);
    if (s.substr(i, n) != word) return false;
    i += n;
    return true;
  }
  // Appends one code point as one to four bytes, six bits in each continuation byte: 0x20AC
  // becomes E2 82 AC.
  static void utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // Each digit shifts the earlier ones up four bits, so 0041 gives 0x41. Exactly four digits are
  // read.
  bool hex4(uint32_t& v) {
    if (i + 4 > s.size()) return fail("unfinished \\u escape");
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s[i++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
      else return fail("bad \\u escape");
    }
    return true;
  }
  // Expects the cursor on the opening quote and appends to `out`. Bytes other than quotes,
  // backslashes and line breaks are copied unchanged, so UTF-8 text passes through.
  bool str(std::string& out) {
    ++i;  // opening quote
    while (true) {
      if (i >= s.size()) return fail("unterminated string");
      char c = s[i++];
      if (c == '"') return true;
      if (c == '\n') return fail("line break inside a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) return fail("unterminated string");
      char e = s[i++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp;
          if (!hex4(cp)) return false;
          // Characters above 0xFFFF are written as two escapes, each carrying ten bits: D83D and
          // DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp < 0xDC00 && s.substr(i, 2) == "\\u") {
            i += 2;
            uint32_t lo;
            if (!hex4(lo)) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          utf8(out, cp);
          break;
        }
        default: return fail(std::string("bad escape \\") + e);
      }
    }
  }
  // Needs a freshly constructed `v`, since some branches set only what differs from the defaults.
  bool value(JsonValue& v, int depth) {
    if (depth > kMaxDepth) return fail("nesting deeper than 64 levels");
    skip();
    if (i >= s.size()) return fail("unexpected end of file");
    // Taken after skip(), so it is the line of the value itself and not of the blanks or comments
    // before it.
    v.line = line;
    char c = s[i];
    if (c == '{') {
      v.type = JsonValue::Type::Object;
      ++i;
      skip();
      // Emptiness is settled before the loop, which insists on a key each time round; a comma
      // before the closing brace is therefore an error.
      if (i < s.size() && s[i] == '}') {
        ++i;
        return true;
      }
      while (true) {
        skip();
        if (i >= s.size() || s[i] != '"') return fail("expected a key in quotes");
        std::string key;
        if (!str(key)) return false;
        skip();
        if (i >= s.size() || s[i] != ':') return fail("expected ':' after key \"" + key + "\"");
        ++i;
        JsonValue child;
        if (!value(child, depth + 1)) return false;
        // Runs once the child has been parsed, so a duplicate is reported at the line where its
        // value ended.
        for (auto& [k, unused] : v.object)
          if (k == key) return fail("key \"" + key + "\" appears twice");
        v.object.push_back(JsonMember{std::move(key), std::move(child)});
        skip();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == '}') {
          ++i;
          return true;
        }
        return fail("expected ',' or '}'");
      }
    }
    if (c == '[') {
      v.type = JsonValue::Type::Array;
      ++i;
      skip();
      if (i < s.size() && s[i] == ']') {
        ++i;
        return true;
      }
      while (true) {
        JsonValue child;
        if (!value(child, depth + 1)) return false;
        v.array.push_back(std::move(child));
        skip();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == ']') {
          ++i;
          return true;
        }
        return fail("expected ',' or ']'");
      }
    }
    if (c == '"') {
      v.type = JsonValue::Type::String;
      return str(v.string);
    }
    if (literal("true")) {
      v.type = JsonValue::Type::Bool;
      v.boolean = true;
      return true;
    }
    if (literal("false")) {
      v.type = JsonValue::Type::Bool;
      return true;
    }
    // Type::Null is already the default, so nothing needs setting.
    if (literal("null")) return true;
    if (c == '-' || (c >= '0' && c <= '9')) {
      size_t start = i;
      if (s[i] == '-') ++i;
      bool integer = true;
      // Gathers every character that could belong to a number without checking their order; strtod
      // judges the result below.
      while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' ||
                              s[i] == 'E' || s[i] == '+' || s[i] == '-')) {
        if (s[i] == '.' || s[i] == 'e' || s[i] == 'E') integer = false;
        ++i;
      }
      // strtod needs a terminating zero, which a string_view doesn't promise.
      std::string num(s.substr(start, i - start));
      char* end = nullptr;
      v.number = std::strtod(num.c_str(), &end);
      // The whole run must be used up: for "1-2" strtod stops at the second sign, so the text is
      // refused.
      if (!end || *end != '\0' || num == "-") return fail("bad number '" + num + "'");
      v.type = JsonValue::Type::Number;
      v.isInteger = integer;
      return true;
    }
    return fail(std::string("unexpected character '") + c + "'");
  }
};

}  // namespace

bool parseJson(std::string_view text, JsonValue& out, JsonError& err) {
  Parser p{text, 0, 1, &err};
  // Clears whatever the caller's value held, as value() relies on the defaults.
  out = JsonValue{};
  if (!p.value(out, 0)) return false;
  // Blanks and comments may follow the root value; anything else is an error.
  p.skip();
  if (p.i != text.size()) return p.fail("text after the end of the document");
  return true;
}

}  // namespace tt
