#include "sim/sim_share_service.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "image/png_encoder.h"
#include "platform/component.h"

namespace bv {

namespace {

class SimSheet final : public ShareSheet {
 public:
  void set_text(std::string text) override { m_record.text = std::move(text); }
  void set_url(std::string url) override { m_record.url = std::move(url); }
  void attach_image(const Image& image) override {
    // Copied now, encoded on a worker: the caller may release its image as soon as this returns.
    auto pixels = std::make_shared<Image>(image);
    m_record.image_width = image.width();
    m_record.image_height = image.height();
    m_record.png = std::async(std::launch::async, [pixels] { return encode_png(*pixels); }).share();
  }
  SharedSheet take() { return std::move(m_record); }

 private:
  SharedSheet m_record;
};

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

SimShareService::SimShareService(std::filesystem::path outbox) : m_outbox(std::move(outbox)) {}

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
  m_sheets.push_back(ours->take());
  m_on_screen.push_back(OnScreen{m_sheets.size() - 1, std::move(completion)});
  if (!m_outbox.empty()) save_to_outbox(m_sheets.back(), m_sheets.size());
}

const SharedSheet* SimShareService::sheet_showing() const {
  return m_on_screen.empty() ? nullptr : &m_sheets[m_on_screen.front().sheet_index];
}

std::optional<std::string> SimShareService::user_close() {
  if (m_on_screen.empty()) return "no share sheet is on screen";
  OnScreen closed = std::move(m_on_screen.front());
  m_on_screen.pop_front();
  if (closed.completion) closed.completion(ShareResult::CLOSED);
  return std::nullopt;
}

RatingPrompt& SimShareService::rating_prompt() {
  if (!m_prompt) m_prompt = std::make_unique<Prompt>();
  return *m_prompt;
}

bool SimShareService::show_rating_prompt() {
  RatingPromptDelegate* delegate = m_prompt ? m_prompt->delegate() : nullptr;
  if (delegate != nullptr) {
    if (!delegate->can_show()) return false;
    delegate->before_showing();
  }
  m_prompts.push_back(ShownPrompt{m_prompt_settings.title, m_prompt_settings.message});
  m_prompt_on_screen = true;
  return true;
}

void SimShareService::save_to_outbox(const SharedSheet& sheet, std::size_t number) {
  char stem[32];
  std::snprintf(stem, sizeof stem, "sheet-%04zu", number);
  const std::filesystem::path base = m_outbox / stem;
  nlohmann::json meta = {{"text", sheet.text},
                         {"url", sheet.url},
                         {"image", {{"width", sheet.image_width}, {"height", sheet.image_height}}}};
  m_saves.push_back(std::async(std::launch::async, [this, base, png = sheet.png, meta] {
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(base.parent_path(), ec);
    if (ec) {
      error = "cannot create the outbox " + base.parent_path().string() + ": " + ec.message();
    } else {
      if (png.valid()) {
        const std::vector<std::uint8_t>& bytes = png.get();
        std::ofstream file(base.string() + ".png", std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) error = "cannot write " + base.string() + ".png";
      }
      std::ofstream json(base.string() + ".json");
      json << meta.dump(2) << '\n';
      if (!json && error.empty()) error = "cannot write " + base.string() + ".json";
    }
    if (!error.empty()) {
      std::scoped_lock lock{m_errors_mutex};
      m_outbox_errors.push_back(std::move(error));
    }
  }));
}

std::vector<std::string> SimShareService::take_outbox_errors() {
  std::scoped_lock lock{m_errors_mutex};
  return std::exchange(m_outbox_errors, {});
}

}  // namespace bv
