#include "share/sharing.h"

#include <memory>
#include <string>

#include "core/app_settings.h"
#include "core/engine.h"
#include "core/watches.h"

namespace bv {

// The capture's target and memory are made here, off any press frame.
void sharing::on_activation() {
  if (m_capture_prepared) return;
  m_capture_prepared = true;
  engine().screen_capture().prepare();
}

void sharing::ShareSocialMedia() {
  isSharing = true;
}

void sharing::after_every_frame() {
  if (!isSharing) return;
  isSharing = false;
  engine().watches().signal(this);  // a part showing it later in this pass sees it now
  start_routine(CaptureScreenShoot());
}

Routine sharing::CaptureScreenShoot() {
  co_await end_of_frame();
  // The sheet holds the image until its bytes are made, then lets it go: nothing waits for the
  // user to close the sheet.
  ShareSheet(engine().screen_capture().capture());
}

void sharing::ShareSheet(std::shared_ptr<const Image> image) {
  ShareService& service = engine().share_service();
  std::unique_ptr<bv::ShareSheet> sheet = service.create_sheet();
  sheet->set_text(std::string(share_text));
  sheet->attach_image(std::move(image));
  sheet->set_url("https://" + engine().settings().store_host + std::string(store_path));
  service.show(std::move(sheet), [self = ref_to(*this)](ShareResult result) {
    if (sharing* receiver = self.get()) receiver->FinishSharing(result);
  });
}

void sharing::FinishSharing(ShareResult result) {
  log(result_name(result));
}

bool sharing::on_android() const {
  return engine().running_platform() == "android";
}

void sharing::RateMyApp() {
  // The app's own store page: a details link needs a package identifier to lead anywhere.
  if (on_android()) engine().open_url(rate_url);
}

void sharing::GetMyApp() {
  if (on_android()) engine().open_url(other_app_url);
}

}  // namespace bv
