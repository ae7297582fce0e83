/*
 * Holds integer settings in a map, loads them from a JSON file and passes changed states to a
 * writer. A setter alters the map and marks it changed; end_frame() or flush() then hands a
 * numbered copy to the writer, and take_outcome() brings the result back. Two conditions are
 * tracked apart: `changed_` means the map holds something not handed over, while `on_disk_` behind
 * `version_` means a handed state is not known to be written. With `may_write_` false, nothing
 * reaches the file.
 */
#include "engine/platform/preferences.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/coalescing_writer.h"
#include "engine/platform/durable_file.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

using nlohmann::json;

// The parser stores non-negative integers as unsigned, and is_number_integer() is true for those
// too, so the unsigned case comes first. 2147483647 is accepted; 2147483648, 1.0 and "1" give
// nothing.
std::optional<int> as_int32(const json& value) {
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      return static_cast<int>(v);
    }
  } else if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
      return static_cast<int>(v);
    }
  }
  return std::nullopt;
}

// The serializer refuses invalid UTF-8; ask it, so the rule is exactly its own.
bool saveable_key(const std::string& key) {
  try {
    (void)json(key).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

struct Parsed {
  std::map<std::string, int> values;
  std::string problem;  // empty when the file was good
};

Parsed parse_store(const std::string& text) {
  Parsed parsed;
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    parsed.problem = "not JSON";
    return parsed;
  }
  if (!doc.is_object()) {
    parsed.problem = "not a JSON object";
    return parsed;
  }
  // Bad entries are counted and skipped: {"a": 1, "b": "x"} keeps a = 1 and reports one bad value.
  std::size_t bad = 0;
  for (const auto& [key, value] : doc.items()) {
    if (auto v = as_int32(value)) {
      parsed.values[key] = *v;
    } else {
      ++bad;
    }
  }
  if (bad > 0) parsed.problem = std::to_string(bad) + " value(s) not 32-bit integers";
  return parsed;
}

std::string serialize(const std::map<std::string, int>& values) {
  // Starting from an object makes an empty map come out as {}. A default json value would be
  // written as null, which parse_store() rejects.
  json doc = json::object();
  for (const auto& [key, value] : values) doc[key] = value;
  return doc.dump(2) + "\n";
}

bool write_store(const std::filesystem::path& file, std::string_view contents, std::string& error) {
  // The folder may have been missing at open or removed since.
  std::error_code ec;
  // The error code is not examined: if the folder is still missing, the replacement fails and
  // reports why.
  std::filesystem::create_directories(file.parent_path(), ec);
  return replace_file_durably(file, contents, error);
}

}  // namespace

Preferences::Preferences(Log& log) : log_(&log) {}

Preferences Preferences::in_memory(Log& log) { return Preferences(log); }

Preferences::Preferences(Preferences&& other) noexcept
    : log_(other.log_),
      file_(std::move(other.file_)),
      values_(std::move(other.values_)),
      writes_(other.writes_),
      writer_(std::move(other.writer_)),
      may_write_(other.may_write_),
      failing_(other.failing_),
      changed_(other.changed_),
      version_(other.version_),
      on_disk_(other.on_disk_) {
  // The moved-from store must not write anything when it goes.
  other.may_write_ = false;
  other.changed_ = false;
}

Preferences& Preferences::operator=(Preferences&& other) noexcept {
  if (this == &other) return *this;
  // This store's own unwritten changes must go out while its file path and writer are still in
  // place.
  flush();
  log_ = other.log_;
  file_ = std::move(other.file_);
  values_ = std::move(other.values_);
  writes_ = other.writes_;
  writer_ = std::move(other.writer_);
  may_write_ = other.may_write_;
  failing_ = other.failing_;
  changed_ = other.changed_;
  version_ = other.version_;
  on_disk_ = other.on_disk_;
  other.may_write_ = false;
  other.changed_ = false;
  return *this;
}

Preferences::~Preferences() { flush(); }

Preferences Preferences::open(const std::filesystem::path& folder, Log& log, PreferenceWrites writes) {
  Preferences prefs(log);
  prefs.file_ = folder / file_name;
  prefs.writes_ = writes;
  prefs.may_write_ = true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    // `may_write_` stays true, so later changes still try to write, and write_store() tries to
    // create the folder again. Setting `failing_` here keeps those failures from repeating the
    // warning.
    prefs.failing_ = true;
    log.warning("preferences: cannot create folder " + folder.string() + " (" + ec.message() +
                "); keeping changes in memory only");
    return prefs;
  }
  // Left by a process killed mid-write; the real file is intact beside it.
  std::filesystem::remove(durable_temp_path(prefs.file_), ec);
  prefs.load();
  return prefs;
}

void Preferences::load() {
  std::string text, error;
  switch (read_whole_file(file_, text, error, max_file_bytes)) {
    case ReadStatus::absent:
      return;
    case ReadStatus::failed:
      // From here on changed(), hand_over() and flush() do nothing, while reads and setters go on
      // using the map.
      may_write_ = false;
      log_->warning("preferences: " + error + "; keeping changes in memory only");
      return;
    case ReadStatus::too_large:
      set_aside_damaged("larger than " + std::to_string(max_file_bytes) + " bytes", 0);
      return;
    case ReadStatus::ok:
      break;
  }
  Parsed parsed = parse_store(text);
  // The readable values must be in place before the damaged file is set aside, because that step
  // ends by writing the map out.
  values_ = std::move(parsed.values);
  if (!parsed.problem.empty()) set_aside_damaged(parsed.problem, values_.size());
}

void Preferences::set_aside_damaged(const std::string& problem, std::size_t kept) {
  std::error_code ec;
  std::filesystem::path aside;
  // Takes the first free number, so earlier damaged copies are kept: with .damaged-1 present, this
  // one becomes .damaged-2.
  for (int n = 1;; ++n) {
    aside = file_;
    aside += ".damaged-" + std::to_string(n);
    if (!std::filesystem::exists(aside, ec)) break;
  }
  std::filesystem::rename(file_, aside, ec);
  std::string where =
      ec ? "could not set it aside (" + ec.message() + ")" : "set aside as " + aside.filename().string();
  log_->warning("preferences: " + file_.string() + " is damaged (" + problem + "); " + where + "; kept " +
                std::to_string(kept) + " readable value(s)");
  // No setter ran, so the mark is set by hand; it makes flush() write the kept values under the
  // real name.
  changed_ = true;
  flush();
}

int Preferences::get_int(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Preferences::has_key(const std::string& key) const { return values_.count(key) != 0; }

void Preferences::set_int(const std::string& key, int value) {
  auto it = values_.find(key);
  // Setting a value the key already has causes no write. The test needs the iterator, since a
  // missing key set to 0 must still be stored.
  if (it != values_.end() && it->second == value) return;
  if (!saveable_key(key)) {
    log_->warning("preferences: refused a key that is not valid UTF-8");
    return;
  }
  values_[key] = value;
  changed();
}

void Preferences::delete_all() {
  values_.clear();
  changed();
}

void Preferences::changed() {
  if (may_write_) changed_ = true;
}

void Preferences::flush() {
  if (!may_write_) return;
  // Outcomes of earlier writes must be in before `on_disk_` is compared, or a state just written
  // would be written again.
  wait_for_writes();
  // A change not handed over yet, or a write that failed: write again.
  if (!changed_ && on_disk_ == version_) return;
  hand_over();
  wait_for_writes();
}

void Preferences::end_frame() {
  if (changed_) hand_over();
  if (writer_) take_outcome();
}

void Preferences::wait_for_writes() {
  if (!writer_) return;
  writer_->wait_until_idle();
  take_outcome();
}

bool Preferences::durable() const { return may_write_ && !failing_; }

// Asks the writer directly, since `on_disk_` is refreshed only when an outcome is taken.
std::uint64_t Preferences::version_on_disk() const { return writer_ ? writer_->version_on_disk() : on_disk_; }

void Preferences::hand_over() {
  if (!may_write_) return;
  // Cleared before the result is known. If the write fails, end_frame() stays quiet until the next
  // change, while flush() sees `on_disk_` differ from `version_` and tries again.
  changed_ = false;
  if (!writer_) {
    writer_ = std::make_unique<CoalescingWriter>(file_, write_store, writes_ == PreferenceWrites::behind_the_frame);
  }
  ++version_;
  // The state at this moment, copied: the writer's thread reads only its own copy.
  writer_->hand(version_, [values = values_] { return serialize(values); });
}

// One report can cover several attempts. If the first failed and the last succeeded, both the
// warning and the "works again" line are logged and `failing_` ends false. With no attempts since
// the last report, `failing_` stays as it was.
void Preferences::take_outcome() {
  const CoalescingWriter::Report report = writer_->take_report();
  on_disk_ = writer_->version_on_disk();
  if (report.attempts == 0) return;
  const bool failed = !report.first_failure.empty();
  // Warns only on the step from working to failing, so a run of failed writes gives one warning.
  if (failed && !failing_) log_->warning("preferences: " + report.first_failure + "; keeping changes in memory only");
  if (report.last_ok) {
    if (failing_ || failed) log_->info("preferences: writing " + file_.string() + " works again");
    failing_ = false;
  } else {
    failing_ = true;
  }
}

}  // namespace engine
