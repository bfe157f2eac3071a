/*
 * Each class here overrides its service's calls with an empty body or a harmless value. Where a
 * caller expects an object it gets a real one, never null, so it needs no special case for a host
 * without the service.
 */
#pragma once
// Stand-ins for services a host does not provide: they accept every call and do nothing, so
// components never meet a missing service.
#include "core/services/ad_sdk.h"
#include "core/audio.h"
#include "core/services/screen.h"
#include "core/services/share_service.h"
#include "core/services/url_opener.h"

namespace bv {

class NullAudioOutput final : public AudioOutput {
 public:
  // Counts up before returning, so the first call gives 1 and the second 2: plays get different
  // voices although nothing sounds.
  Voice play(const ClipHandle&, float, bool) override { return ++m_last; }
  void stop(Voice) override {}

 private:
  Voice m_last = 0;
};

class NullScreenCapture final : public ScreenCapture {
 public:
  // An image of 1 by 1, which callers can use without a null check.
  std::shared_ptr<const Image> capture() override { return std::make_shared<const Image>(1, 1); }
};

class NullUrlOpener final : public UrlOpener {
 public:
  void open(std::string_view) override {}
};

class NullAdSdk final : public AdSdk {
 public:
  void initialize(std::string_view) override {}
  std::shared_ptr<BannerView> create_banner(std::string_view, AdSize, AdPosition) override;
  std::shared_ptr<FullScreenAd> create_fullscreen(std::string_view) override;
  RewardedVideo& rewarded_video() override;

 private:
  std::shared_ptr<RewardedVideo> m_rewarded;
};

class NullShareService final : public ShareService {
 public:
  std::unique_ptr<ShareSheet> create_sheet() override;
  // The sheet is destroyed when the call ends, and the result callback is never called.
  void show(std::unique_ptr<ShareSheet>, std::function<void(ShareResult)>) override {}
  RatingPrompt& rating_prompt() override;
  // Unlike the rest, these settings are real: what a caller changes is still there at the next
  // call.
  RatingPromptSettings& rating_prompt_settings() override { return m_settings; }

 private:
  std::unique_ptr<RatingPrompt> m_prompt;
  RatingPromptSettings m_settings;
};

}  // namespace bv
