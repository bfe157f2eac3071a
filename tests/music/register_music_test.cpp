// What scenes rely on in the registry: the player by its scene name, its editor fields, its
// commands, and the audio player the loader adds as its required companion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"
#include "music/register_music.h"
#include "core/registry.h"

namespace bv {
namespace {

TEST(RegisterMusicTest, TheAudioManagerIsKnownWithItsCompanionFieldsAndCommands) {
  Runtime runtime;
  register_music(runtime.registry());
  const ClassInfo* info = runtime.registry().find("AudioManager");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->companion, "AudioPlayer");

  std::vector<std::string> editor_fields;
  for (const FieldInfo& field : info->fields) {
    if (field.access == Access::editor) editor_fields.push_back(field.name);
  }
  EXPECT_EQ(editor_fields, (std::vector<std::string>{"musicClips", "clipTitleText", "clipTimeText",
                                                     "beatscreen"}));
  std::vector<std::string> commands;
  for (const CommandInfo& command : info->commands) commands.push_back(command.name);
  EXPECT_EQ(commands,
            (std::vector<std::string>{"PlayMusic", "NextTitle", "PreviousTitle", "StopMusic"}));
}

}  // namespace
}  // namespace bv
