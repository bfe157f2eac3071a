#pragma once
// A drawing host's own services, made into its session's (hosts/session_services.h, which
// settles the order they are destroyed in): the window host with the library under it (SDL's
// video) and the window's capture of the scene as drawn, attached to the runtime; and the sound
// device as the runtime's audio output. The desktop's window and the browser's canvas both start
// theirs here. Main loop only, before the runtime's first frame.
#include "hosts/session_services.h"
#include "hosts/window/window_host.h"

namespace bv {

class SdlAudioOutput;

// Throws as WindowHost does; then nothing is attached. The session must have no capture yet.
WindowHost& attach_window(SessionServices& services, Runtime& runtime,
                          const WindowOptions& options);

// Throws AudioUnavailable when no sound device opens; the runtime keeps its silent stand-in.
SdlAudioOutput& attach_sound(SessionServices& services, Runtime& runtime);

// Links the app opens go on to `opener` once the phone's link record has them.
void attach_opener(SessionServices& services, std::unique_ptr<UrlOpener> opener);

}  // namespace bv
