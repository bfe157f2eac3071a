#pragma once
// The native share sheet and rating prompt service.
//
// Threads: everything on the main loop; the service calls completions and the prompt's delegate
// there too.
#include <functional>
#include <memory>
#include <string>

#include "core/ref.h"
#include "core/services/screen.h"

namespace bv {

class Component;

enum class ShareResult { CLOSED = 0 };
const char* result_name(ShareResult result);

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void set_text(std::string text) = 0;
  // Keeps the image, not a copy, until its PNG bytes are made, then only those: the caller may
  // let its own pointer go at once.
  virtual void attach_image(std::shared_ptr<const Image> image) = 0;
  virtual void set_url(std::string url) = 0;
};

class RatingPromptDelegate {
 public:
  virtual ~RatingPromptDelegate() = default;
  virtual bool can_show() = 0;        // asked before every prompt; no means no prompt
  virtual void before_showing() = 0;  // right before the dialog is built from the settings
};

struct RatingPromptSettings {
  std::string title = "Rate this app";
  std::string message = "If you enjoy this app, please take a moment to rate it.";
  std::string rate_button = "Rate";
  std::string later_button = "Later";
  std::string never_button = "No, thanks";
};

class RatingPrompt {
 public:
  virtual ~RatingPrompt() = default;
  // Replaces any earlier delegate; `owner` keeps the delegate alive, an ended owner is no delegate.
  virtual void set_delegate(Ref<Component> owner, RatingPromptDelegate& delegate) = 0;
};

class ShareService {
 public:
  virtual ~ShareService() = default;
  virtual std::unique_ptr<ShareSheet> create_sheet() = 0;
  // Shows the sheet when its contents are ready; calls completion once when the user is done.
  virtual void show(std::unique_ptr<ShareSheet> sheet,
                    std::function<void(ShareResult)> completion) = 0;
  virtual RatingPrompt& rating_prompt() = 0;
  virtual RatingPromptSettings& rating_prompt_settings() = 0;
};

}  // namespace bv
