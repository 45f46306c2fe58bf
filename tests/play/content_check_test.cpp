// The content check on the shipped content, and on copies of it with one file broken the way an author
// would break it: each break gives one message naming the file, the object and the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/data/archive.h"
#include "engine/data/check.h"
#include "engine/data/content.h"
#include "engine/scene/world.h"
#include "extras/Register.h"

namespace {

std::filesystem::path ContentFolder() { return test_paths::Content(); }

std::string Joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  return all;
}

struct ContentCheckTest : ::testing::Test {
  engine::World world;
  // The types are registered before any check runs, because the content refers to components and
  // nodes by type name.
  void SetUp() override { RegisterGameTypes(); }

  // The shipped content with `file` replaced by `text`.
  std::vector<std::string> CheckWith(const std::string& file, const std::string& text) {
    // The memory layer sits on top of the real folder: `file` is answered from memory and
    // everything else from disk. The shipped files stay untouched, and the check still sees the
    // complete content around the broken file.
    auto layered =
        std::make_shared<engine::MemorySource>(std::make_shared<engine::FolderSource>(ContentFolder()));
    layered->files[file] = text;
    return engine::CheckContent(layered);
  }
  // The shipped file as JSON, changed by `edit`.
  std::string Edited(const std::string& file, const std::function<void(engine::Json&)>& edit) {
    std::optional<std::string> text = engine::ReadFileText(ContentFolder() / file);
    // An ASSERT cannot be used in a function that returns a value, so a missing file is recorded
    // as a failure and an empty object is edited in its place.
    EXPECT_TRUE(text) << file;
    engine::Json j = engine::Json::parse(text.value_or("{}"));
    edit(j);
    return j.dump(1);
  }
};

// The first node of the sample story of that kind.
engine::Json& NodeOf(engine::Json& graph, const std::string& type) {
  // Returns a reference into the graph, so a change made through it ends up in the JSON that
  // Edited writes out.
  for (engine::Json& node : graph["Nodes"])
    if (node["type"] == type) return node;
  ADD_FAILURE() << "the sample story has no " << type;
  // A reference has to be returned even when nothing matches. The recorded failure already marks
  // the test, and the caller's edit then lands on the graph itself.
  return graph;
}

// Every file of the folder a check reads: the JSON files outside the settings, and the media.
size_t ContentFiles() {
  size_t n = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(ContentFolder())) {
    if (!entry.is_regular_file()) continue;
    // The generic form uses forward slashes on all platforms, which the "settings/" comparison
    // below relies on.
    std::string rel = std::filesystem::relative(entry.path(), ContentFolder()).generic_string();
    std::string ext = entry.path().extension().string();
    bool media = ext == ".png" || ext == ".wav" || ext == ".ogg" || ext == ".mp4" || ext == ".obj" ||
                 ext == ".gltf" || ext == ".glb";
    // JSON counts unless its path begins with "settings/", and other files count only if they are
    // media. So scenes/GameEntry.json counts, while settings/sdk.json and a stray .txt do not.
    if (ext == ".json" ? rel.rfind("settings/", 0) != 0 : media) ++n;
  }
  return n;
}

TEST_F(ContentCheckTest, TheShippedContentPasses) {
  size_t checked = 0;
  std::vector<std::string> errors =
      engine::CheckContent(std::make_shared<engine::FolderSource>(ContentFolder()), &checked);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  // An empty error list would also result from skipping files, so the number checked must match a
  // count made separately from the disk.
  EXPECT_EQ(checked, ContentFiles());
}

TEST_F(ContentCheckTest, TheBuiltDataFolderPassesWithEveryPackRead) {
  size_t checked = 0;
  std::vector<std::string> errors = engine::CheckDataFolder(test_paths::Data(), &checked);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  EXPECT_EQ(checked, ContentFiles());  // every pack was read, not only the base one
}

TEST_F(ContentCheckTest, EachBrokenFileGivesItsMessage) {
  const std::string story = "story/SampleStory.json";
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    std::vector<std::string> expected;  // fragments of one message
  };
  // Each round opens an object and an array, two levels, and nothing is ever closed. The limit of
  // 256 is passed after about 128 of the 20000 rounds, so the reader must report the depth long
  // before it reaches the missing brackets.
  std::string deep = "{\"objects\":[";
  for (int i = 0; i < 20000; ++i) deep += "{\"name\":\"a\",\"children\":[";
  const Case cases[] = {
      {"unknown member",
       story,
       Edited(story,
              [](engine::Json& g) {
                engine::Json& option = NodeOf(g, "StoryOptionNode");
                // The value moves to the misspelt name unchanged, so the name is the only thing
                // wrong and the suggestion can be tested.
                option["optionTxt"] = option["optionText"];
                option.erase("optionText");
              }),
       {"story/SampleStory.json.Nodes[",
        "<StoryOptionNode>, field 'optionTxt': not a member of StoryOptionNode",
        "(did you mean 'optionText'?)"}},
      {"enumeration out of range",
       story,
       Edited(story, [](engine::Json& g) { g["Nodes"][0]["Ports"][0]["Direction"] = 7; }),
       {"story/SampleStory.json.Nodes[0]<VisualGraphStartNode>.Ports[0], field 'Direction': 7 is not a value "
        "of this "
        "enumeration (0, 1)"}},
      {"whole number out of range",
       "scenes/GameEntry.json",
       Edited("scenes/GameEntry.json",
              [](engine::Json& s) {
                for (engine::Json& child : s["objects"][0]["children"])
                  for (engine::Json& c : child["components"])
                    if (c["type"] == "ProcedureComponent") c["lunchIndex"] = 3000000000u;
              }),
       {"scenes/GameEntry.json: object 'Procedure'",
        "component ProcedureComponent, field 'lunchIndex': 3000000000 is "
        "out of range for this field (-2147483648 to 2147483647)"}},
      {"fraction into a whole number",
       "scenes/GameEntry.json",
       Edited("scenes/GameEntry.json",
              [](engine::Json& s) {
                for (engine::Json& child : s["objects"][0]["children"])
                  for (engine::Json& c : child["components"])
                    if (c["type"] == "ProcedureComponent") c["lunchIndex"] = 6.5;
              }),
       {"scenes/GameEntry.json: object 'Procedure'", "field 'lunchIndex': expected a whole number, not 6.5"}},
      {"number out of float range",
       story,
       Edited(story, [](engine::Json& g) { NodeOf(g, "MusicTriggerNode")["volume"] = 1e300; }),
       {"story/SampleStory.json.Nodes[",
        "<MusicTriggerNode>, field 'volume': 1e+300 is out of range for this field"}},
      {"malformed JSON",
       story,
       "{\n \"type\": \"NarrativeGraph\",\n \"name\": \"雨夜\", oops\n}",
       {"story/SampleStory.json: malformed JSON at line 3, column 16:"}},
      {"too deep",
       "scenes/MainMenu.json",
       deep,
       {"scenes/MainMenu.json: nesting deeper than 256 levels at line 1, column "}},
      {"dangling link to a node",
       story,
       Edited(story,
              [](engine::Json& g) {
                // The position is fixed, and the expected message repeats the same indices.
                // Reordering the nodes or ports of the sample story means updating both.
                g["Nodes"][1]["Ports"][1]["Connections"][0]["node_guid"] =
                    "00000000-0000-0000-0000-000000000000";
              }),
       {"story/SampleStory.json, field 'Nodes[1].Ports[1].Connections[0]': the connection from port 'Exit' "
        "of "
        "StoryDisplayNode",
        "names node 00000000-0000-0000-0000-000000000000, which the graph does not hold"}},
      {"dangling link to a port",
       story,
       Edited(story,
              [](engine::Json& g) {
                // The node identifier stays valid here, so the lookup gets past the node and fails
                // at the port.
                g["Nodes"][1]["Ports"][1]["Connections"][0]["port_guid"] =
                    "11111111-1111-1111-1111-111111111111";
              }),
       {"story/SampleStory.json, field 'Nodes[1].Ports[1].Connections[0]'",
        "names port 11111111-1111-1111-1111-111111111111, which"}},
      {"missing asset",
       story,
       Edited(story,
              [](engine::Json& g) { NodeOf(g, "MusicTriggerNode")["musicClip"] = "audio/music/Gone"; }),
       {"story/SampleStory.json.Nodes[",
        "<MusicTriggerNode>, field 'musicClip': audio/music/Gone: no such asset"}},
      {"unknown facade operation",
       "scenes/SampleRoom.json",
       Edited("scenes/SampleRoom.json",
              [](engine::Json& s) {
                for (engine::Json& o : s["objects"])
                  if (o.value("name", "") == "ExitZone")
                    o["components"][1]["onEnterEvent"][1]["method"] = "ChangeScen";
              }),
       {"scenes/SampleRoom.json: object 'ExitZone'", "field 'onEnterEvent[1]'",
        "GameUtility has no method 'ChangeScen' that content may call"}},
      {"facade operation with an argument count no form takes",
       "scenes/SampleRoom.json",
       Edited("scenes/SampleRoom.json",
              [](engine::Json& s) {
                for (engine::Json& o : s["objects"])
                  if (o.value("name", "") == "ExitZone")
                    o["components"][1]["onEnterEvent"][1] =
                        engine::Json::parse(R"({"target": "world/GameUtility", "method": "PlayMusic",
                                                "args": ["audio/music/rain", 0.5]})");
              }),
       {"scenes/SampleRoom.json: object 'ExitZone'", "'PlayMusic' takes 1 or 3 argument(s), 2 given"}},
      {"reference index as text",
       "ui/forms/MainMenu.json",
       Edited("ui/forms/MainMenu.json",
              [](engine::Json& t) {
                for (engine::Json& c : t["object"]["components"])
                  if (c["type"] == "MainMenuUIForm") c["startGameButton"]["index"] = "two";
              }),
       {"ui/forms/MainMenu.json: object 'MainMenu' (id 1), component MainMenuUIForm, field "
        "'startGameButton.index': expected a whole number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> errors = CheckWith(c.file, c.text);
    bool found = false;
    // A single message has to hold all fragments of the case; fragments spread over several
    // messages do not count. Further messages are tolerated, and an empty list leaves `found`
    // false.
    for (const std::string& e : errors) {
      bool all = true;
      for (const std::string& fragment : c.expected) all = all && e.find(fragment) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << "got:\n" << Joined(errors);
  }
}

}  // namespace
