// SPDX-License-Identifier: MIT
#include "services/PageServices.h"

#include "engine/platform/Log.h"
#include "services/SdkManager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(int, tovelin_page_share, (const char* subjectPtr, const char* textPtr), {
  const subject = UTF8ToString(subjectPtr);
  const text = UTF8ToString(textPtr);
  const done = (outcome) => Module._tovelin_share_finished(outcome);
  const copy = () => {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return Promise.reject(new Error("no clipboard"));
    return navigator.clipboard.writeText(subject + "\n" + text);
  };
  const copyAndSay = () => copy().then(() => done(1), () => done(2));
  if (typeof navigator.share === "function") {
    const data = { title: subject, text: text };
    // A browser that has share but no canShare is taken as able to share. Where canShare exists
    // and refuses the data, the text goes to the clipboard instead.
    if (typeof navigator.canShare !== "function" || navigator.canShare(data)) {
      // A player who closes the sheet has decided: no clipboard, no toast.
      navigator.share(data).then(() => done(0), (e) => (e && e.name === "AbortError" ? done(3) : copyAndSay()));
      // The 1 says only that the request was made; done() brings the outcome later, when the
      // promise settles.
      return 1;
    }
  }
  copyAndSay();
  return 1;
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tovelin_share_finished(int outcome) {
  // The outcome crosses from the page as a plain number, so the values given to done() must match
  // ShareOutcome: 0 shared, 1 copied, 2 failed, 3 cancelled.
  PageServices::ShareFinished(static_cast<PageServices::ShareOutcome>(outcome));
}
#endif

bool PageServices::ShareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) {
#ifdef __EMSCRIPTEN__
  (void)chooserTitle;  // the browser's sheet has its own
  // The script turns both pointers into its own strings before it returns, so they need not
  // outlive this call.
  return tovelin_page_share(subject.c_str(), text.c_str()) != 0;
#else
  return DesktopServices::ShareText(subject, text, chooserTitle);
#endif
}

void PageServices::ShareFinished(ShareOutcome outcome) {
  // The answer can come when no engine is running; instance() is then null and the toast is
  // dropped.
  SdkManager* sdk = SdkManager::instance();
  switch (outcome) {
    case ShareOutcome::Shared: engine::Debug::Log("Services (page): shared through the browser"); break;
    case ShareOutcome::Cancelled: engine::Debug::Log("Services (page): the player closed the share sheet"); break;
    case ShareOutcome::Copied:
      if (sdk) sdk->_ShowAndroidToastMessage(kCopied);
      break;
    case ShareOutcome::Failed:
      engine::Debug::LogWarning("Services (page): the share text could not be put on the clipboard");
      if (sdk) sdk->_ShowAndroidToastMessage(kNotCopied);
      break;
  }
}
