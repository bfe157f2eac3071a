/*
 * Ties the start and stop of SDL subsystems and the text library to object lifetime. A constructor
 * that throws has no destructor run, so a failed start is not followed by a quit.
 */
#include "render/sdl_handles.h"

#include <stdexcept>
#include <string>

namespace bv {

SdlSubsystem::SdlSubsystem(Uint32 flags) : m_flags(flags) {
  if (SDL_InitSubSystem(flags) != 0) {
    throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
  }
}

SdlSubsystem::~SdlSubsystem() {
  SDL_QuitSubSystem(m_flags);
}

TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0) {
    throw std::runtime_error(std::string("the text library could not start: ") + TTF_GetError());
  }
}

TtfLibrary::~TtfLibrary() {
  TTF_Quit();
}

}  // namespace bv
