/*
 * The do-nothing objects that the null ad and share services hand out. Banners, full-screen ads
 * and sheets are made anew for each call, while the rewarded video and the rating prompt are made
 * once and kept by their service.
 */
#include "engine/null_services.h"

namespace bv {
namespace {

class NullBanner final : public BannerView {
 public:
  void load(const AdRequest&) override {}
  void show() override {}
  void hide() override {}
  void destroy() override {}
};

class NullFullScreen final : public FullScreenAd {
 public:
  void load(const AdRequest&) override {}
  // Stays false even after load(), so a caller that waits for a loaded ad never reaches show().
  bool is_loaded() const override { return false; }
  void show() override {}
};

class NullRewarded final : public RewardedVideo {
 public:
  void load(const AdRequest&, std::string_view) override {}
  bool is_loaded() const override { return false; }
  void show() override {}
};

class NullSheet final : public ShareSheet {
 public:
  void set_text(std::string) override {}
  void attach_image(std::shared_ptr<const Image>) override {}
  void set_url(std::string) override {}
};

class NullPrompt final : public RatingPrompt {
 public:
  // The delegate is not kept, so it is never called back.
  void set_delegate(Ref<Component>, RatingPromptDelegate&) override {}
};

}  // namespace

std::shared_ptr<BannerView> NullAdSdk::create_banner(std::string_view, AdSize, AdPosition) {
  return std::make_shared<NullBanner>();
}

std::shared_ptr<FullScreenAd> NullAdSdk::create_fullscreen(std::string_view) {
  return std::make_shared<NullFullScreen>();
}

// Made on first use and kept: the reference returned stays valid as long as this object lives, and
// later calls give the same one.
RewardedVideo& NullAdSdk::rewarded_video() {
  if (!m_rewarded) m_rewarded = std::make_shared<NullRewarded>();
  return *m_rewarded;
}

std::unique_ptr<ShareSheet> NullShareService::create_sheet() {
  return std::make_unique<NullSheet>();
}

RatingPrompt& NullShareService::rating_prompt() {
  if (!m_prompt) m_prompt = std::make_unique<NullPrompt>();
  return *m_prompt;
}

}  // namespace bv
