// The preset files' layouts as the command reads them: whole files of ours come back as the state
// they were written from; files cut short, damaged or of another plug-in are refused by name.
#include "tools/brelvane/PresetFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "tests/tools/TestFiles.h"
#include "tools/brelvane/BrelvaneCommand.h"

namespace brel::cmd {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kState = {'t', 'f', 'f', 'p', 0, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8};

Bytes Written(PresetFormat format) { return PresetBytes(format, kState, "Lead", 11); }

std::string Refusal(PresetFormat format, const Bytes& file) {
  Bytes state;
  std::string error;
  EXPECT_FALSE(StateFromPreset(format, file, "f", state, error)) << "the file was taken";
  return error;
}

TEST(PresetFile, EveryFormatGivesBackTheStateItWasWrittenFrom) {
  for (PresetFormat format : {PresetFormat::Vst3Preset, PresetFormat::Vst2Program, PresetFormat::StateFile}) {
    Bytes state;
    std::string error;
    ASSERT_TRUE(StateFromPreset(format, Written(format), "f", state, error)) << error;
    EXPECT_EQ(state, kState);
  }
}

TEST(PresetFile, AFileCutShortAnywhereIsRefused) {
  for (PresetFormat format : {PresetFormat::Vst3Preset, PresetFormat::Vst2Program}) {
    const Bytes whole = Written(format);
    for (std::size_t size = 0; size < whole.size(); ++size)
      EXPECT_NE(Refusal(format, Bytes(whole.begin(), whole.begin() + size)).find("'f' "), std::string::npos)
          << size << " bytes";
  }
}

void Put(Bytes& file, std::size_t at, const std::string& bytes) {
  std::memcpy(&file[at], bytes.data(), bytes.size());
}

// Offsets in the files written above: a VST 3 preset's class id at 8, its list's offset at 40, the
// list at 64 (its count at 68, the one entry's id, offset and size at 72, 76, 84); a program
// file's size at 4, form at 8, plug-in id at 16, chunk size at 56.
TEST(PresetFile, DamagedFilesAndOtherPluginsFilesAreRefusedSayingWhatTheyHold) {
  const std::string ff(8, '\xff');
  const struct {
    PresetFormat format;
    std::size_t at;
    std::string bytes;
    std::string refusal;  // empty: the file is taken
  } cases[] = {
      {PresetFormat::Vst3Preset, 8, "F2AEE70D00DE4F4E4F72726E5176656C", ""},  // as a Windows host spells it
      {PresetFormat::Vst3Preset, 8, "0de7aef2de004e4f4f72726e5176656c", ""},
      {PresetFormat::Vst3Preset, 8, "00112233445566778899AABBCCDDEEFF",
       "'f' is a preset of another plug-in: its class id is 00112233445566778899AABBCCDDEEFF, Brelvane's is "
       "0DE7AEF2DE004E4F4F72726E5176656C"},
      {PresetFormat::Vst3Preset, 40, ff, "'f' is damaged or cut short: no chunk list at offset"},
      {PresetFormat::Vst3Preset, 68, std::string(4, '\xff'), "'f' is damaged: its chunk list is cut short"},
      {PresetFormat::Vst3Preset, 84, ff, "'f' is damaged: its 'Comp' chunk lies outside the file"},
      {PresetFormat::Vst3Preset, 76, ff, "'f' is damaged: its 'Comp' chunk lies outside the file"},
      {PresetFormat::Vst3Preset, 72, "Cont", "'f' holds no component state (no 'Comp' chunk)"},
      {PresetFormat::Vst2Program, 16, "Abcd",
       "'f' is a program of another plug-in: its plug-in id is 'Abcd', Brelvane's is 'Qvel'"},
      {PresetFormat::Vst2Program, 16, std::string("\0\1\2\3", 4),
       "'f' is a program of another plug-in: its plug-in id is 0x00010203"},
      {PresetFormat::Vst2Program, 8, "FxCk", "'f' holds parameter values ('FxCk')"},
      {PresetFormat::Vst2Program, 8, "FBCh", "'f' is a bank of programs"},
      {PresetFormat::Vst2Program, 4, std::string(4, '\xff'), "'f' is cut short"},
      {PresetFormat::Vst2Program, 56, std::string(4, '\xff'), "'f' is cut short"},
      {PresetFormat::Vst2Program, 56, std::string(4, '\0'), "'f' holds an empty state"},
  };
  for (const auto& c : cases) {
    Bytes file = Written(c.format);
    Put(file, c.at, c.bytes);
    Bytes state;
    std::string error;
    EXPECT_EQ(StateFromPreset(c.format, file, "f", state, error), c.refusal.empty()) << c.refusal;
    EXPECT_EQ(error.substr(0, c.refusal.size()), c.refusal);
  }
}

TEST(PresetFile, AProgramFileNamesItsProgramWithinItsNameField) {
  const Bytes file = PresetBytes(PresetFormat::Vst2Program, kState, std::string(40, 'n'), 11);
  EXPECT_EQ(std::string(file.begin() + 28, file.begin() + 56), std::string(27, 'n') + '\0');
}

// The listing finds each preset's file where the modules are found: the build tree first, then
// the install beside the command's folder, then the user's own folder.
TEST(FactoryPresets, AreListedWithTheFirstFileFoundForEach) {
  test::TempDir dir;
  const std::string installed = dir.File("share/vst3/presets/Orrindale/Brelvane");
  const std::string user = dir.File("home/.vst3/presets/Orrindale/Brelvane");
  std::filesystem::create_directories(installed);
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(dir.File("presets"));
  test::WriteText(dir.File("presets/Gentle.vstpreset"), "");
  for (const char* name : {"Gentle", "Dense Rap"}) test::WriteText(installed + "/" + name + ".vstpreset", "");
  for (const char* name : {"Dense Rap", "Default"}) test::WriteText(user + "/" + name + ".vstpreset", "");
  CommandEnv env;
  env.executableDir = dir.File("bin");
  env.homeDir = dir.File("home");
  std::ostringstream out, err;
  ASSERT_EQ(RunBrelvane({"presets"}, env, out, err), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "Default      " + user +
                           "/Default.vstpreset\n"
                           "Spoken Word  (no file found)\n"
                           "Airy Pop     (no file found)\n"
                           "Dense Rap    " +
                           installed +
                           "/Dense Rap.vstpreset\n"
                           "Gentle       " +
                           dir.File("presets/Gentle.vstpreset") + "\n");
}

}  // namespace
}  // namespace brel::cmd
