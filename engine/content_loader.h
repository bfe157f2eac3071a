#pragma once
// Loading a content folder (docs/content-format.md): the build list `build.json` and every scene
// it names, checked against a registry, with each audio clip loaded once.
//
// All or nothing: the content, or every problem found, so nothing half-loaded ever runs; a folder
// whose build list cannot be read at all gives problems of kind `unreadable` (check exits 2 then,
// 1 for the other problems). Any thread, given a registry nobody changes meanwhile; the result
// refers to that registry's class entries.
#include <filesystem>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/registry.h"
#include "core/result.h"
#include "core/services/screen.h"
#include "engine/scene_document.h"
#include "engine/wav_clip.h"

namespace bv {

struct Content {
  std::filesystem::path folder;
  std::vector<SceneDocument> scenes;  // by build index
  ScreenSize screen;
  std::size_t clip_count = 0;  // distinct clip files loaded
};

// `reading`: the clips' samples too, or their headers alone for a run that never plays them.
Result<Content> load_content(const std::filesystem::path& folder, const Registry& registry,
                             ClipReading reading = ClipReading::samples);

}  // namespace bv
