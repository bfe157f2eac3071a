#include "sim/sim_share_service.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/background.h"
#include "core/component.h"
#include "image/png_encoder.h"
#include "sim/share_outbox.h"

namespace bv {

namespace {

class SimSheet final : public ShareSheet {
 public:
  void set_text(std::string text) override { m_record.text = std::move(text); }
  void set_url(std::string url) override { m_record.url = std::move(url); }
  void attach_image(std::shared_ptr<const Image> image) override {
    // Encoded on a worker from the caller's image itself, no copy; let go as soon as the bytes
    // are made (the task itself lives as long as the sheet's future), so its memory can serve the
    // next capture.
    m_record.image_width = image->width();
    m_record.image_height = image->height();
    m_record.png = run_in_background([pixels = std::move(image)]() mutable {
                     std::vector<std::uint8_t> png = encode_png(*pixels);
                     pixels.reset();
                     return png;
                   }).share();
  }
  SharedSheet take() { return std::move(m_record); }

 private:
  SharedSheet m_record;
};

template <class Future>
bool is_ready(const Future& future) {
  return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

class SimShareService::Prompt final : public RatingPrompt {
 public:
  void set_delegate(Ref<Component> owner, RatingPromptDelegate& delegate) override {
    m_owner = std::move(owner);
    m_delegate = &delegate;
  }
  // The delegate, while its owner lives.
  RatingPromptDelegate* delegate() const { return m_owner ? m_delegate : nullptr; }

 private:
  Ref<Component> m_owner;
  RatingPromptDelegate* m_delegate = nullptr;
};

SimShareService::SimShareService(std::filesystem::path outbox) : m_outbox(std::move(outbox)) {
  if (m_outbox.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(m_outbox, ec);
  if (ec) {
    m_outbox_errors.push_back("cannot create " + m_outbox.string() + ": " + ec.message());
    ++m_outbox_error_count;
  }
  m_first_number = first_free_sheet_number(m_outbox);
}

SimShareService::~SimShareService() {
  finish_saving();
}

void SimShareService::finish_saving() {
  for (auto& save : m_saves) save.wait();
  m_saves.clear();
}

std::unique_ptr<ShareSheet> SimShareService::create_sheet() {
  return std::make_unique<SimSheet>();
}

void SimShareService::show(std::unique_ptr<ShareSheet> sheet,
                           std::function<void(ShareResult)> completion) {
  auto* ours = dynamic_cast<SimSheet*>(sheet.get());
  if (ours == nullptr) return;  // not a sheet of this service: nothing to show
  std::erase_if(m_saves, [](const std::future<void>& save) { return is_ready(save); });
  release_closed_images();
  m_sheets.push_back(ours->take());
  limit_encodings(m_sheets.back().png);
  m_on_screen.push_back(OnScreen{m_sheets.size() - 1, std::move(completion)});
  if (!m_outbox.empty()) save_to_outbox(m_sheets.back(), m_first_number + m_sheets.size() - 1);
}

void SimShareService::limit_encodings(const std::shared_future<std::vector<std::uint8_t>>& png) {
  // Each encoding holds the screen and its filtered copy (8 and 10 MB at 1080x1920), so one at a
  // time: a burst of shares then holds about 35 MB more than none, which a phone affords, where
  // four at once held 107 MB. A user takes longer to share again (press, the sheet, close) than an
  // encoding takes (about 30 ms); a faster flood waits for the one before.
  constexpr std::size_t most_in_flight = 1;
  std::erase_if(m_encodings, [](const auto& encoding) { return is_ready(encoding); });
  if (png.valid()) m_encodings.push_back(png);
  while (m_encodings.size() > most_in_flight) {
    m_encodings.front().wait();
    m_encodings.pop_front();
  }
}

void SimShareService::release_closed_images() {
  // Off screen an image is needed no more (the outbox has its own hold on it), so a long run
  // keeps the record of every sheet, not every image. Only once encoded: letting go of a task's
  // last future waits for the task.
  std::erase_if(m_closed_images, [this](std::size_t index) {
    std::shared_future<std::vector<std::uint8_t>>& png = m_sheets[index].png;
    if (png.valid() && !is_ready(png)) return false;
    png = {};
    return true;
  });
}

const SharedSheet* SimShareService::sheet_showing() const {
  return m_on_screen.empty() ? nullptr : &m_sheets[m_on_screen.front().sheet_index];
}

Result<> SimShareService::user_close() {
  if (m_on_screen.empty()) return Problem::failed("no share sheet is on screen");
  OnScreen closed = std::move(m_on_screen.front());
  m_on_screen.pop_front();
  m_closed_images.push_back(closed.sheet_index);
  release_closed_images();
  if (closed.completion) closed.completion(ShareResult::CLOSED);
  return {};
}

RatingPrompt& SimShareService::rating_prompt() {
  if (!m_prompt) m_prompt = std::make_unique<Prompt>();
  return *m_prompt;
}

bool SimShareService::show_rating_prompt() {
  if (m_prompt_declined) return false;
  RatingPromptDelegate* delegate = m_prompt ? m_prompt->delegate() : nullptr;
  if (delegate != nullptr) {
    if (!delegate->can_show()) return false;
    delegate->before_showing();
  }
  m_prompts.push_back(ShownPrompt{m_prompt_settings.title, m_prompt_settings.message});
  m_prompt_on_screen = true;
  return true;
}

Result<> SimShareService::user_answer(PromptAnswer answer) {
  if (!m_prompt_on_screen) return Problem::failed("no rating prompt is on screen");
  m_prompt_on_screen = false;
  if (answer == PromptAnswer::never) m_prompt_declined = true;
  if (answer == PromptAnswer::rate && m_open_url && !m_store_link.empty()) m_open_url(m_store_link);
  return {};
}

void SimShareService::save_to_outbox(const SharedSheet& sheet, std::size_t number) {
  char stem[32];
  std::snprintf(stem, sizeof stem, "sheet-%04zu", number);
  const std::filesystem::path base = m_outbox / stem;
  nlohmann::json meta = {{"text", sheet.text},
                         {"url", sheet.url},
                         {"image", {{"width", sheet.image_width}, {"height", sheet.image_height}}}};
  m_saves.push_back(run_in_background([this, base, png = sheet.png, meta]() mutable {
    Result<> saved;
    if (png.valid()) {
      const std::vector<std::uint8_t>& bytes = png.get();
      saved = write_new_file(base.string() + ".png",
                             {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
      png = {};  // as with the pixels: this task's state outlives the write
    }
    if (saved) saved = write_new_file(base.string() + ".json", meta.dump(2) + "\n");
    if (!saved) {
      std::scoped_lock lock{m_errors_mutex};
      m_outbox_errors.push_back(to_text(saved.problem()));
      ++m_outbox_error_count;
    }
  }));
}

std::size_t SimShareService::outbox_error_count() {
  std::scoped_lock lock{m_errors_mutex};
  return m_outbox_error_count;
}

std::vector<std::string> SimShareService::take_outbox_errors() {
  std::scoped_lock lock{m_errors_mutex};
  return std::exchange(m_outbox_errors, {});
}

}  // namespace bv
