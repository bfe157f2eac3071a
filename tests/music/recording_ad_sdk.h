#pragma once
// An ad SDK that records what the app asks of its banners ("create 1", "load 1", "show 1",
// "hide 1", "destroy 1"; the number names the banner view). Full-screen and rewarded ads never
// load and raise nothing.
#include <memory>
#include <string>
#include <vector>

#include "core/services/ad_sdk.h"

namespace bv::test {

class RecordingAdSdk final : public AdSdk {
 public:
  std::vector<std::string> banner_calls;

  void initialize(std::string_view /*app_id*/) override {}

  std::shared_ptr<BannerView> create_banner(std::string_view /*unit_id*/, AdSize /*size*/,
                                            AdPosition /*position*/) override {
    const std::string id = std::to_string(++m_banners);
    banner_calls.push_back("create " + id);
    return std::make_shared<Banner>(banner_calls, id);
  }
  std::shared_ptr<FullScreenAd> create_fullscreen(std::string_view /*unit_id*/) override {
    return std::make_shared<SilentFullScreen>();
  }
  RewardedVideo& rewarded_video() override { return m_rewarded; }

 private:
  class Banner final : public BannerView {
   public:
    Banner(std::vector<std::string>& calls, std::string id)
        : m_calls(&calls), m_id(std::move(id)) {}
    void load(const AdRequest& /*request*/) override { record("load"); }
    void show() override { record("show"); }
    void hide() override { record("hide"); }
    void destroy() override { record("destroy"); }

   private:
    void record(const std::string& what) { m_calls->push_back(what + " " + m_id); }
    std::vector<std::string>* m_calls;  // the SDK's record, which outlives its banners
    std::string m_id;
  };
  class SilentFullScreen final : public FullScreenAd {
   public:
    void load(const AdRequest& /*request*/) override {}
    bool is_loaded() const override { return false; }
    void show() override {}
  };
  class SilentRewarded final : public RewardedVideo {
   public:
    void load(const AdRequest& /*request*/, std::string_view /*unit_id*/) override {}
    bool is_loaded() const override { return false; }
    void show() override {}
  };

  int m_banners = 0;
  SilentRewarded m_rewarded;
};

}  // namespace bv::test
