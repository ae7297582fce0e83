// Mutations of JSON documents as values rather than bytes. Byte flips
// rarely keep content parseable, and the interesting mistakes are in values:
// a number where a string belongs, a reference to the wrong object, a list
// one element short, a field twice. Every target links it as an object (a
// static library would drop it: libFuzzer only asks for these symbols weakly).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

using Json = nlohmann::json;
using Rng = std::mt19937;

// Byte mutations inside strings may leave them invalid UTF-8; the readers
// must cope with that, but the writer here would throw.
constexpr auto kReplace = Json::error_handler_t::replace;

std::size_t pick(Rng& rng, std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

bool parse(const std::uint8_t* data, std::size_t size, Json& out) {
  const char* text = reinterpret_cast<const char*>(data);
  out = Json::parse(text, text + size, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  return !out.is_discarded();
}

// Every value of the document, parents before children.
void collect(Json& j, std::vector<Json*>& out) {
  out.push_back(&j);
  if (j.is_structured())
    for (Json& child : j) collect(child, out);
}

void collect_strings(const Json& j, std::vector<std::string>& strings, std::vector<std::string>& keys) {
  if (j.is_string()) strings.push_back(j.get<std::string>());
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  if (j.is_structured())
    for (const Json& child : j) collect_strings(child, strings, keys);
}

// Small and signed values, the ends of 32 and 64 bits, of float and of
// double, one past the 28 letters.
Json edge_number(Rng& rng) {
  static const Json values[] = {0,
                                -1,
                                1,
                                2,
                                0.5,
                                -0.5,
                                -0.0,
                                1e-9,
                                1e9,
                                -1e9,
                                1e38,
                                1e39,
                                1e308,
                                -1e308,
                                28,
                                29,
                                2147483647,
                                2147483648,
                                -2147483649,
                                4294967296,
                                9007199254740993ULL,
                                18446744073709551615ULL};
  return values[pick(rng, std::size(values))];
}

Json other_type(const Json& j, Rng& rng) {
  switch (pick(rng, 7)) {
    case 0:
      return nullptr;
    case 1:
      return !(j.is_boolean() && j.get<bool>());
    case 2:
      return edge_number(rng);
    case 3:
      return j.is_string() ? Json(j.get<std::string>().size()) : Json(j.dump(-1, ' ', false, kReplace));
    case 4:
      return Json::array({j});
    case 5:
      return Json::object();
    default:
      return j.is_array() && !j.empty() ? j[0] : Json::array();
  }
}

// One change somewhere in the document; false when none applied.
bool mutate_value(Json& doc, Rng& rng) {
  std::vector<Json*> nodes;
  collect(doc, nodes);
  std::vector<std::string> strings, keys;
  auto gather = [&] {
    if (strings.empty() && keys.empty()) collect_strings(doc, strings, keys);
  };
  Json& j = *nodes[pick(rng, nodes.size())];
  switch (pick(rng, 9)) {
    case 0:  // a number at an edge
      if (!j.is_number()) return false;
      j = edge_number(rng);
      return true;
    case 1:  // a value of another type
      j = other_type(j, rng);
      return true;
    case 2:  // another string of the document: a reference to something else
      if (!j.is_string()) return false;
      gather();
      j = strings[pick(rng, strings.size())];
      return true;
    case 3:  // one element or key fewer
      if (j.is_array() && !j.empty()) {
        j.erase(pick(rng, j.size()));
        return true;
      }
      if (j.is_object() && !j.empty()) {
        auto it = j.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(pick(rng, j.size())));
        j.erase(it);
        return true;
      }
      return false;
    case 4:  // an element twice
      if (!j.is_array() || j.empty()) return false;
      j.insert(j.begin() + static_cast<std::ptrdiff_t>(pick(rng, j.size() + 1)), Json(j[pick(rng, j.size())]));
      return true;
    case 5:  // two elements swapped
      if (!j.is_array() || j.size() < 2) return false;
      std::swap(j[pick(rng, j.size())], j[pick(rng, j.size())]);
      return true;
    case 6: {  // a key of the document with a value of the document
      if (!j.is_object()) return false;
      gather();
      if (keys.empty()) return false;
      Json value = *nodes[pick(rng, nodes.size())];
      j[keys[pick(rng, keys.size())]] = std::move(value);
      return true;
    }
    case 7: {  // a key renamed to another key of the document
      if (!j.is_object() || j.empty()) return false;
      gather();
      auto it = j.begin();
      std::advance(it, static_cast<std::ptrdiff_t>(pick(rng, j.size())));
      Json value = *it;
      j.erase(it);
      j[keys[pick(rng, keys.size())]] = std::move(value);
      return true;
    }
    default: {  // a string's bytes
      if (!j.is_string()) return false;
      std::string s = j.get<std::string>();
      s.resize(s.size() + 8);
      s.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(s.data()), s.size() - 8, s.size()));
      j = s;
      return true;
    }
  }
}

std::size_t store(const Json& doc, std::uint8_t* data, std::size_t max_size) {
  std::string text = doc.dump(-1, ' ', false, kReplace);
  if (text.size() > max_size) return 0;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  Rng rng(seed);
  Json doc;
  // A quarter of the time, and always for input that is not JSON: libFuzzer's own byte mutations.
  if (pick(rng, 4) == 0 || !parse(data, size, doc)) return LLVMFuzzerMutate(data, size, max_size);
  for (int tries = 0; tries < 8; ++tries) {
    if (!mutate_value(doc, rng)) continue;
    if (pick(rng, 3) == 0) continue;  // sometimes stack a second change
    break;
  }
  std::size_t written = store(doc, data, max_size);
  return written ? written : LLVMFuzzerMutate(data, size, max_size);
}

// A value of one document put in place of a value of the other.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2, std::uint8_t* out,
                                                 std::size_t max_out_size, unsigned int seed) {
  Rng rng(seed);
  Json a, b;
  if (!parse(data1, size1, a) || !parse(data2, size2, b)) return 0;
  std::vector<Json*> into, from;
  collect(a, into);
  collect(b, from);
  *into[pick(rng, into.size())] = *from[pick(rng, from.size())];
  return store(a, out, max_out_size);
}
