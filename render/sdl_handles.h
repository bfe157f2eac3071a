#pragma once
// Owning handles for SDL objects, and the library initialisations they rest on.
//
// Lifetime: a texture belongs to the SDL renderer that made it and dies with it, so every
// TexturePtr must be released before its renderer; declare the renderer's owner first. The
// subsystem guards count: SDL and its text library stay up while any guard lives. Main loop only.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace bv {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

// SDL subsystems (SDL_INIT_VIDEO, SDL_INIT_AUDIO, ...) for the guard's lifetime. Throws
// std::runtime_error with SDL's reason when they cannot start.
class SdlSubsystem {
 public:
  explicit SdlSubsystem(Uint32 flags);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

 private:
  Uint32 m_flags;
};

// The text library for the guard's lifetime; throws std::runtime_error when it cannot start.
class TtfLibrary {
 public:
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
};

}  // namespace bv
