#include "engine/platform/links.h"

#include "engine/platform/log.h"

namespace engine {
namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool has_control_character(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080..U+009F are encoded as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < url.size()) {
      auto next = static_cast<unsigned char>(url[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

// The scheme in lower case, or empty when the link does not start with one.
std::string scheme_of(std::string_view url) {
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool later = i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
    if (!letter && !later) return {};
    scheme += lower_ascii(c);
  }
  return scheme;
}

// Every byte but the unreserved ones as %XX; a space as `space` when given.
std::string percent_escape(std::string_view text, const char* space) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out += ch;
    } else if (c == ' ' && space) {
      out += space;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace

std::string escape_url(std::string_view text) { return percent_escape(text, "+"); }

std::string mail_link(std::string_view address, std::string_view subject, std::string_view body) {
  return "mailto:" + escape_mail_address(address) + "?subject=" + percent_escape(subject, nullptr) +
         "&body=" + percent_escape(body, nullptr);
}

std::string escape_mail_address(std::string_view address) {
  // Only the "@" between the mailbox and the domain is part of the link's syntax.
  const std::size_t at = address.rfind('@');
  if (at == std::string_view::npos) return percent_escape(address, nullptr);
  return percent_escape(address.substr(0, at), nullptr) + "@" + percent_escape(address.substr(at + 1), nullptr);
}

std::string link_refusal(std::string_view url) {
  if (has_control_character(url)) return "it holds a control character";
  std::string scheme = scheme_of(url);
  if (scheme.empty()) return "it has no scheme";
  // market: is the phone's app store page, which the rating panel opens.
  if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "market") {
    return "its scheme \"" + scheme + "\" is not http, https, mailto or market";
  }
  return {};
}

bool screen_link(const std::string& url, Log& log) {
  std::string why = link_refusal(url);
  if (why.empty()) return true;
  // The link itself may hold control characters; log it escaped.
  log.warning("links: refused to open \"" + escape_url(url) + "\": " + why);
  return false;
}

bool RecordingLinkOpener::open(const std::string& url) {
  if (!screen_link(url, *log_)) return false;
  opened_.push_back(url);
  return true;
}

std::vector<std::string> RecordingLinkOpener::take_new() {
  std::vector<std::string> out(opened_.begin() + static_cast<std::ptrdiff_t>(taken_), opened_.end());
  taken_ = opened_.size();
  return out;
}

}  // namespace engine
