#pragma once
// Opens links with the device's own handler (browser, mail, app store)
// through SDL; never through a shell.
#include "engine/platform/links.h"

namespace engine {

class SdlLinkOpener : public LinkOpener {
 public:
  explicit SdlLinkOpener(Log& log) : log_(&log) {}
  bool open(const std::string& url) override;

 private:
  Log* log_;
};

}  // namespace engine
