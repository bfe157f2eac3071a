/*
 * Each attach function builds a service on the heap, gives the runtime or the link record its
 * address, and then moves the owning pointer into the session's services. The move does not change
 * the object's address, so what was handed out stays valid for as long as the session keeps the
 * service.
 */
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
  // Both objects are made before the runtime is touched, so a throw from either leaves it as it
  // was.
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

std::string silent_sound_line(const SoundNotes& said, const AudioUnavailable& error) {
  std::string line = std::string(said.speaker) + ": " + error.what() + "; the app plays silently";
  // The hint needs all three: no log took the library's lines, there were some, and the host has a
  // way to keep them to suggest.
  if (!said.library_log && !error.library_lines.empty() && !said.keep_library_lines.empty())
    line += " (the sound library's own messages: " + std::string(said.keep_library_lines) + ")";
  return line;
}

SdlAudioOutput* attach_sound_or_silence(SessionServices& services, Runtime& runtime,
                                        const SoundNotes& said) {
  // The library's own lines belong in a log file; on the terminal they are noise.
  const auto keep_library_lines = [&said](const std::vector<std::string>& lines) {
    if (!said.library_log) return;
    for (const std::string& line : lines) said.library_log("sound library: " + line);
  };
  try {
    // If the device's constructor throws, set_audio_output has not run yet, so the runtime's own
    // output stays. Exceptions other than AudioUnavailable pass through.
    SdlAudioOutput& audio = attach_sound(services, runtime);
    keep_library_lines(audio.library_lines());
    return &audio;
  } catch (const AudioUnavailable& error) {
    said.notes(silent_sound_line(said, error));
    keep_library_lines(error.library_lines);
    return nullptr;
  }
}

void attach_opener(SessionServices& services, std::unique_ptr<UrlOpener> opener) {
  // Must come before the move, after which `opener` is null.
  services.urls.hand_on_to(opener.get());
  services.opener = std::move(opener);
}

}  // namespace bv
