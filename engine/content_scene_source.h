#pragma once
// ContentSceneSource: the scenes of a loaded content folder, by build index, for a Runtime
// (Runtime::load_now / load_scene). The content must have been checked against the registry of
// the runtime that builds from it, and must outlive the source. Main loop only.
#include "engine/content_loader.h"
#include "engine/scene_source.h"

namespace bv {

class ContentSceneSource final : public SceneSource {
 public:
  explicit ContentSceneSource(const Content& content) : m_content(&content) {}

  int scene_count() const override { return static_cast<int>(m_content->scenes.size()); }
  std::string scene_name(int build_index) const override;
  void build(int build_index, World& world) override;

 private:
  const Content* m_content;
};

}  // namespace bv
