#pragma once
// sharing: the share command (a screenshot of this frame, handed to the share sheet with the
// invitation text and the store page's address) and the two store links.
#include <memory>
#include <string_view>

#include "core/component.h"
#include "core/services/screen.h"
#include "core/services/share_service.h"

namespace bv {

class sharing final : public Component {
 public:
  static constexpr std::string_view type_name = "sharing";
  static constexpr std::string_view share_text = "Get your Beatvolt App!!!";
  static constexpr std::string_view store_path = "/store/apps/details?id=com.ostrel.rhythmgrid";
  // The rate link carries the maker's name as its id, not the app's package identifier.
  static constexpr std::string_view rate_url = "market://details?id=Vantrel+Studios";
  static constexpr std::string_view other_app_url = "market://details?id=com.kivamo.dropmix";

  void ShareSocialMedia();
  void RateMyApp();
  void GetMyApp();

  void on_activation() override;
  void after_every_frame() override;

  template <class Builder>
  static void declare(Builder& c) {
    c.private_field("isSharing", &sharing::isSharing);
    c.command("ShareSocialMedia", &sharing::ShareSocialMedia);
    c.command("RateMyApp", &sharing::RateMyApp);
    c.command("GetMyApp", &sharing::GetMyApp);
  }

 private:
  Routine CaptureScreenShoot();
  void ShareSheet(std::shared_ptr<const Image> image);
  void FinishSharing(ShareResult result);
  bool on_android() const;

  bool isSharing = false;
  bool m_capture_prepared = false;
};

}  // namespace bv
