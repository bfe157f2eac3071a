#pragma once
// SimShareService: the share sheet and rating prompt service as the app sees it on a phone.
//
// Attaching an image shares it, without a copy, with a worker that encodes the PNG and then lets
// it go, so the caller may drop its pointer at once and the press frame stays short; the sheet
// shows (and is saved to the outbox) when its bytes are ready (share_outbox.h: never over an
// existing file). The service keeps a record of every sheet for checks and the inspector. A sheet
// stays on screen until the user closes it; its completion is then called once, on the main loop.
// Main loop only, except the encoding workers it owns.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "core/services/share_service.h"

namespace bv {

struct SharedSheet {
  std::string text;
  std::string url;
  int image_width = 0;
  int image_height = 0;
  // Empty when no image was attached, and once the sheet has been closed.
  std::shared_future<std::vector<std::uint8_t>> png;
};

struct ShownPrompt {
  std::string title;
  std::string message;
};

// The rating prompt's three buttons, as the user answers.
enum class PromptAnswer { rate, later, never };

class SimShareService final : public ShareService {
 public:
  explicit SimShareService(std::filesystem::path outbox = {});
  ~SimShareService() override;

  std::unique_ptr<ShareSheet> create_sheet() override;
  void show(std::unique_ptr<ShareSheet> sheet,
            std::function<void(ShareResult)> completion) override;
  RatingPrompt& rating_prompt() override;
  RatingPromptSettings& rating_prompt_settings() override { return m_prompt_settings; }

  // The user closes the sheet on screen; fails (kind `failed`) when none is there.
  Result<> user_close();
  // The service decides to show its rating prompt now: asks the delegate, tells it, builds the
  // dialog from the settings. False when the delegate said no, or the user said "No, thanks"
  // earlier in the run (the service does not ask again).
  bool show_rating_prompt();
  // The user answers the prompt on screen: Rate opens the store link (set_store_link), Later
  // closes it, No thanks closes it for the rest of the run. Fails when none is there.
  Result<> user_answer(PromptAnswer answer);
  // Where Rate takes the user, through `open` (the phone's opener).
  void set_store_link(std::string url, std::function<void(std::string_view)> open) {
    m_store_link = std::move(url);
    m_open_url = std::move(open);
  }
  bool prompt_declined() const { return m_prompt_declined; }

  const std::vector<SharedSheet>& sheets() const { return m_sheets; }
  bool sheet_on_screen() const { return !m_on_screen.empty(); }
  std::size_t sheets_on_screen() const { return m_on_screen.size(); }
  const SharedSheet* sheet_showing() const;
  const std::vector<ShownPrompt>& prompts() const { return m_prompts; }
  bool prompt_on_screen() const { return m_prompt_on_screen; }
  // Waits until every sheet shown so far is written to the outbox.
  void finish_saving();
  // Problems met while saving to the outbox (reported by the host, never thrown).
  std::vector<std::string> take_outbox_errors();
  // Every problem met while saving so far, also those taken already.
  std::size_t outbox_error_count();

 private:
  class Prompt;
  struct OnScreen {
    std::size_t sheet_index;
    std::function<void(ShareResult)> completion;
  };

  void save_to_outbox(const SharedSheet& sheet, std::size_t number);
  void release_closed_images();
  void limit_encodings(const std::shared_future<std::vector<std::uint8_t>>& png);

  std::filesystem::path m_outbox;
  std::size_t m_first_number = 1;  // of this run's first sheet: earlier runs' sheets stay
  std::vector<SharedSheet> m_sheets;
  std::deque<OnScreen> m_on_screen;          // shown in order; the front is the one the user sees
  std::vector<std::size_t> m_closed_images;  // sheets closed while their image was encoding
  std::deque<std::shared_future<std::vector<std::uint8_t>>> m_encodings;  // not yet known done
  std::unique_ptr<Prompt> m_prompt;
  RatingPromptSettings m_prompt_settings;
  std::vector<ShownPrompt> m_prompts;
  bool m_prompt_on_screen = false;
  bool m_prompt_declined = false;
  std::string m_store_link;
  std::function<void(std::string_view)> m_open_url;
  std::vector<std::future<void>> m_saves;
  std::mutex m_errors_mutex;
  std::vector<std::string> m_outbox_errors;
  std::size_t m_outbox_error_count = 0;
};

}  // namespace bv
