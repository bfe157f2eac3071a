#pragma once
// A drawing host's own services, made into its session's (hosts/session_services.h, which
// settles the order they are destroyed in): the window host with the library under it (SDL's
// video) and the window's capture of the scene as drawn, attached to the runtime; and the sound
// device as the runtime's audio output. The desktop's window and the browser's canvas both start
// theirs here. Main loop only, before the runtime's first frame.
#include <string>
#include <string_view>

#include "engine/runtime.h"
#include "hosts/session_services.h"
#include "hosts/window/window_host.h"

namespace bv {

class AudioUnavailable;
class SdlAudioOutput;

// Throws as WindowHost does; then nothing is attached. The session must have no capture yet.
WindowHost& attach_window(SessionServices& services, Runtime& runtime,
                          const WindowOptions& options);

// Throws AudioUnavailable when no sound device opens; the runtime keeps its silent stand-in.
SdlAudioOutput& attach_sound(SessionServices& services, Runtime& runtime);

// Who speaks of the sound device and where its lines go: `speaker` begins the host's own line
// ("beatvolt run", "web"); the sound library's own lines go to `library_log`, or, when there is
// none, `keep_library_lines` says how the user would keep them (empty: nothing to say).
struct SoundNotes {
  std::string_view speaker;
  LineSink notes;
  LineSink library_log;
  std::string_view keep_library_lines;
};

// The sound device as attach_sound gives it, or null and one line in the hosts' one wording:
// "SPEAKER: no sound device (REASON); the app plays silently". Never throws for the sound.
SdlAudioOutput* attach_sound_or_silence(SessionServices& services, Runtime& runtime,
                                        const SoundNotes& said);
// That line, for a device that did not open.
std::string silent_sound_line(const SoundNotes& said, const AudioUnavailable& error);

// Links the app opens go on to `opener` once the phone's link record has them.
void attach_opener(SessionServices& services, std::unique_ptr<UrlOpener> opener);

}  // namespace bv
