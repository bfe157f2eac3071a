#include "hosts/window/window_services.h"

#include <cassert>

#include "engine/runtime.h"
#include "hosts/window/window_capture.h"
#include "render/sdl_audio_output.h"

namespace bv {

WindowHost& attach_window(SessionServices& services, Runtime& runtime,
                          const WindowOptions& options) {
  assert(services.window == nullptr && services.capture == nullptr &&
         "attach_window: a session has one window and one capture");
  auto host = std::make_unique<WindowHost>(options);
  auto capture = std::make_unique<WindowCapture>(host->window());
  WindowHost& attached = *host;
  attached.attach(runtime);
  runtime.set_screen_capture(*capture);
  services.window = std::move(host);
  services.capture = std::move(capture);
  return attached;
}

SdlAudioOutput& attach_sound(SessionServices& services, Runtime& runtime) {
  auto audio = std::make_unique<SdlAudioOutput>();
  SdlAudioOutput& attached = *audio;
  runtime.set_audio_output(attached);
  services.audio = std::move(audio);
  return attached;
}

void attach_opener(SessionServices& services, std::unique_ptr<UrlOpener> opener) {
  services.urls.hand_on_to(opener.get());
  services.opener = std::move(opener);
}

}  // namespace bv
