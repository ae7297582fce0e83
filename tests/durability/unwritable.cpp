// Stores the game cannot write. It must play on: every change readable at
// once, kept in memory, exactly one log line, and the file on disk (if any)
// left exactly as it was.
//
// A read-only folder needs care here: these checks may run as root, and root
// ignores permission bits. So that case runs in a child that gives up root
// for the unprivileged "nobody" user first, which makes the folder's mode
// binding again. A full disk is a child with a file size limit
// (RLIMIT_FSIZE, SIGXFSZ ignored): its writes fail with EFBIG, as they
// would with ENOSPC.
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"
#include "tests/durability/child_process.h"
#include "tests/durability/save_checks.h"
#include "tests/support/temp_folder.h"

namespace durability {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// A saved game: every progress mark set, so erasing it is a real change.
Values saved_game() {
  Values v;
  for (int k = 0; k < kProgressKeys; ++k) v[game_keys()[static_cast<std::size_t>(k)]] = 1 + k % 4;
  v["Language"] = 1;
  return v;
}

std::string file_text(const Values& values) { return nlohmann::json(values).dump(2) + "\n"; }

// Plays as the game does: erase all progress in one frame, then some frames
// of settings; reports whether every change could be read back at once.
bool play_frames(engine::Engine& game) {
  engine::Preferences& prefs = game.prefs();
  bool reads = true;
  for (int k = 0; k < kProgressKeys; ++k) {
    const std::string& key = game_keys()[static_cast<std::size_t>(k)];
    prefs.set_int(key, 0);
    reads = reads && prefs.get_int(key, 9) == 0;
  }
  game.step();
  for (int frame = 0; frame < 20; ++frame) {
    prefs.set_int("SoundOff", frame % 2);
    prefs.set_int("PlayedFrames", frame);
    reads = reads && prefs.get_int("SoundOff", 9) == frame % 2 && prefs.get_int("PlayedFrames") == frame;
    game.step();
  }
  return reads && prefs.get_int("AlphabetProgress10", 9) == 0;
}

void report(int out, const std::string& name, const std::string& value) {
  std::string line = value;
  for (char& c : line)
    if (c == '\n') c = ' ';
  write_all(out, name + " " + line + "\n");
}

std::map<std::string, std::string> parse_report(const std::string& text) {
  std::map<std::string, std::string> r;
  for (const std::string& line : complete_lines(text)) {
    auto space = line.find(' ');
    r[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return r;
}

std::string read_until(ChildProcess& child, const std::string& line, double seconds) {
  std::string text;
  for (double waited = 0; waited < seconds && text.find(line) == std::string::npos; waited += 0.05)
    text += child.read_for(0.05);
  return text;
}

std::unique_ptr<engine::Engine> start_game(const fs::path& folder) {
  engine::EngineOptions options;
  options.preferences_folder = folder.string();
  return std::make_unique<engine::Engine>(std::move(options));
}

// Plays in the child and reports; the parent judges.
void play_and_report(const fs::path& folder, int out) {
  engine::log().set_echo(false);
  take_store_lines();
  std::unique_ptr<engine::Engine> game = start_game(folder);
  const bool reads = play_frames(*game);
  game->prefs().wait_for_writes();  // the frames' writes run behind them
  report(out, "reads", reads ? "1" : "0");
  report(out, "durable", game->prefs().durable() ? "1" : "0");
  game.reset();  // quitting tries once more; that must not say it again
  std::vector<std::string> lines = take_store_lines();
  report(out, "lines", std::to_string(lines.size()));
  report(out, "first", lines.empty() ? "" : lines[0]);
}

void check_plays_in_memory(const std::map<std::string, std::string>& r, const std::string& where, Checks& checks) {
  checks.expect(r.count("reads") && r.at("reads") == "1", where + "changes were not readable at once");
  checks.expect(r.count("durable") && r.at("durable") == "0", where + "the store claims to be saving");
  checks.expect(r.count("lines") && r.at("lines") == "1",
                where + "expected exactly one log line, got " + (r.count("lines") ? r.at("lines") : "none"));
}

// The folder exists and holds a saved game, but this user may not write in it.
void read_only_folder(Checks& checks) {
  const std::string where = "read-only folder: ";
  test_support::TempFolder root;
  const fs::path folder = root.path() / "saves";
  fs::create_directories(folder);
  const std::string saved = file_text(saved_game());
  write_file(folder / engine::Preferences::file_name, saved);
  // The unprivileged child must reach the folder, not change it.
  ::chmod(root.path().c_str(), 0755);
  ::chmod(folder.c_str(), 0555);
  ::chmod((folder / engine::Preferences::file_name).c_str(), 0444);

  ChildProcess child([&](int out, int) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      report(out, "skip", "root could not become uid " + std::to_string(kNobody));
      return;
    }
    if (::access(folder.c_str(), W_OK) == 0) {
      report(out, "setup", "the folder is still writable");
      return;
    }
    play_and_report(folder, out);
  });
  const auto r = parse_report(child.read_to_end());
  const int status = child.wait();
  ::chmod(folder.c_str(), 0755);
  if (r.count("skip")) {
    // Some containers map no other user; the bits then bind no one here.
    std::cout << "read-only folder: NOT CHECKED (" << r.at("skip") << ")\n";
    return;
  }
  checks.expect(WIFEXITED(status) && WEXITSTATUS(status) == 0, where + "the child did not end normally");
  checks.expect(!r.count("setup"), where + (r.count("setup") ? r.at("setup") : ""));
  check_plays_in_memory(r, where, checks);
  checks.expect(read_file(folder / engine::Preferences::file_name) == saved, where + "the saved game was changed");
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(folder)) entries += entry.is_regular_file() ? 1 : 100;
  checks.expect(entries == 1, where + "something else appeared in the folder");
  std::cout << "read-only folder (as uid " << (::geteuid() == 0 ? kNobody : ::geteuid())
            << "): " << (r.count("first") ? r.at("first") : "") << "\n";
}

// The data folder cannot even be made: a regular file stands where its parent should be.
void folder_cannot_be_made(Checks& checks) {
  const std::string where = "folder cannot be made: ";
  test_support::TempFolder root;
  write_file(root.path() / "data", "a file, not a folder");
  const fs::path folder = root.path() / "data" / "saves";
  ChildProcess child([&](int out, int) { play_and_report(folder, out); });
  const auto r = parse_report(child.read_to_end());
  child.wait();
  check_plays_in_memory(r, where, checks);
  checks.expect(read_file(root.path() / "data") == "a file, not a folder", where + "the file in the way was changed");
  std::cout << "folder cannot be made: " << (r.count("first") ? r.at("first") : "") << "\n";
}

// Writes fail for want of space, then space comes back.
void full_disk(Checks& checks) {
  const std::string where = "full disk: ";
  test_support::TempFolder root;
  const fs::path folder = root.path() / "saves";
  fs::create_directories(folder);
  const std::string saved = file_text(saved_game());
  write_file(folder / engine::Preferences::file_name, saved);

  ChildProcess child([&](int out, int in) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 1024;  // the saved game is about 4 KB
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
      report(out, "setup", "could not limit the file size");
      return;
    }
    engine::log().set_echo(false);
    take_store_lines();
    std::unique_ptr<engine::Engine> game = start_game(folder);
    const bool reads = play_frames(*game);
    game->prefs().wait_for_writes();
    report(out, "reads", reads ? "1" : "0");
    report(out, "durable", game->prefs().durable() ? "1" : "0");
    std::vector<std::string> lines = take_store_lines();
    report(out, "lines", std::to_string(lines.size()));
    report(out, "first", lines.empty() ? "" : lines[0]);
    write_all(out, "full\n");
    char go = 0;
    if (::read(in, &go, 1) != 1) return;

    ::setrlimit(RLIMIT_FSIZE, &limit);  // space again
    game->prefs().set_int("rated", 1);
    game->step();
    game->prefs().wait_for_writes();
    report(out, "recovered", game->prefs().durable() ? "1" : "0");
    lines = take_store_lines();
    report(out, "after", lines.size() == 1 ? lines[0] : std::to_string(lines.size()) + " lines");
  });
  const std::string full = read_until(child, "full\n", 30);
  auto r = parse_report(full);
  checks.expect(!r.count("setup"), where + (r.count("setup") ? r.at("setup") : ""));
  check_plays_in_memory(r, where, checks);
  checks.expect(r.count("first") && r.at("first").find("too large") != std::string::npos,
                where + "the write did not fail for want of space");
  checks.expect(read_file(folder / engine::Preferences::file_name) == saved,
                where + "the saved game is not whole while the disk is full");
  checks.expect(!fs::exists(folder / "preferences.json.tmp"), where + "a failed write left its temporary");
  const std::string first = r.count("first") ? r.at("first") : "";

  child.tell("g");
  r = parse_report(full + child.read_to_end());
  const int status = child.wait();
  checks.expect(WIFEXITED(status) && WEXITSTATUS(status) == 0, where + "the child did not end normally");
  checks.expect(r.count("recovered") && r.at("recovered") == "1", where + "writing did not work again");
  checks.expect(r.count("after") && r.at("after").find("works again") != std::string::npos,
                where + "recovering was not said once: " + (r.count("after") ? r.at("after") : ""));
  std::optional<Values> disk = values_on_disk(folder);
  checks.expect(disk && disk->count("rated") && disk->at("AlphabetProgress10") == 0 && disk->at("PlayedFrames") == 19,
                where + "the first write after the disk filled did not save what was kept meanwhile");
  std::cout << "full disk: " << first << "\n";
}

}  // namespace

void run_unwritable_stores(Checks& checks) {
  const int failures_before = checks.failures();
  read_only_folder(checks);
  folder_cannot_be_made(checks);
  full_disk(checks);
  std::cout << "unwritable stores: cases 3 (read-only folder, folder cannot be made, full disk), failures "
            << checks.failures() - failures_before << "\n";
}

}  // namespace durability
