#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// UTF-8 percent escaping for link parts: A-Z a-z 0-9 - _ . ~ stay, a space
// becomes "+", every other byte becomes %XX in upper-case hex.
std::string escape_url(std::string_view text);

// A mail link to `address` with its subject and body filled in; decoding it
// gives back exactly the three pieces. Every byte but A-Z a-z 0-9 - _ . ~ is
// escaped in each piece (the address keeps its last "@"), and a space is
// "%20": mail programs show a "+" as it is.
std::string mail_link(std::string_view address, std::string_view subject, std::string_view body);
// The address part of a mail link: mailbox and domain escaped as above, the
// "@" between them kept, so an address holding "&", "?" or "#" stays whole.
std::string escape_mail_address(std::string_view address);

// Why a link may not be opened; empty when it may. Only http, https,
// mailto and market (the app store page) are handed on, and nothing with control characters (C0, DEL or C1
// as UTF-8), so a content mistake cannot reach some other handler.
std::string link_refusal(std::string_view url);

// Hands links to whatever opens them on this platform. Never a shell.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the link was refused or could not be handed over.
  virtual bool open(const std::string& url) = 0;
};

// Checks the link, logs a warning when it is refused; true when it may be opened.
// Every opener calls this first.
bool screen_link(const std::string& url, Log& log);

// For headless runs and tests: remembers the links it was asked to open.
class RecordingLinkOpener : public LinkOpener {
 public:
  explicit RecordingLinkOpener(Log& log) : log_(&log) {}
  bool open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }
  // The links opened since the last call, oldest first.
  std::vector<std::string> take_new();

 private:
  Log* log_;
  std::vector<std::string> opened_;
  std::size_t taken_ = 0;
};

}  // namespace engine
