// SPDX-License-Identifier: MIT
#pragma once
// The platform services of the game in a web page: the desktop's in everything (no adverts,
// analytics to the log, the local leaderboard in the page's storage), but share. Share opens
// the browser's share sheet (the Web Share API) where the browser has one, and otherwise puts
// the text on the clipboard and says so in a toast, as the desktop does. Both are answered by
// the browser later, between frames; the toast comes then.
#include <string>

#include "services/DesktopServices.h"

class PageServices final : public DesktopServices {
 public:
  // True when the request went to the browser (what it did is known only later).
  bool ShareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) override;

  // How the browser answered a share; called from the page.
  enum class ShareOutcome { Shared = 0, Copied = 1, Failed = 2, Cancelled = 3 };
  static void ShareFinished(ShareOutcome outcome);
};
