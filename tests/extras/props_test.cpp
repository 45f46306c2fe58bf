// The scene props: the supply door and its trigger volume, the printer and the sine line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/report_lines.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "extras/props/Printer.h"
#include "extras/props/SupplyDoor.h"
#include "extras/props/SupplyDoorTrigger.h"
#include "extras/props/TestSinLine.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// The supply door.

struct DoorScene {
  // The world owns the objects and components, so the raw door pointer is good for as long as this
  // member lives.
  engine::World world;
  SupplyDoor* door = nullptr;
  // Sets the two goals but not where the door stands. The tests count on a new object starting at
  // local zero, which is also the origin goal. By default the door travels 4 units along z.
  explicit DoorScene(glm::vec3 open = {0, 0, 4}) {
    RegisterGameTypes();
    engine::Object* o = world.CreateObject("SupplyDoor");
    door = o->AddComponent<SupplyDoor>();
    door->originPos = {0, 0, 0};
    door->targetPos = open;
  }
  glm::vec3 at() const { return door->transform().localPosition; }
};

// The door starts 4 units from its goal and covers a tenth of what is left each frame: z goes 0,
// 0.4, 0.76 and so on.
TEST(SupplyDoor, EasesTowardTheOpenPlaceAndSnapsOnceNearerThanTheThreshold) {
  DoorScene s;
  s.door->OpenDoor();
  // Started in the call: the first step moves it at once, by clamp01(dt x 6) = 0.1 of the way.
  EXPECT_NEAR(s.at().z, 0.0f, 1e-6f) << "a frame's time has not passed yet";
  s.world.Step();
  float z = s.at().z;
  EXPECT_GT(z, 0.0f);
  EXPECT_LT(z, 4.0f);
  // Each frame covers the same share of what is left.
  s.world.Step();
  float z2 = s.at().z;
  // The remainders 4, 3.6 and 3.24 shrink by the same factor, 0.9. A door of constant speed would
  // also pass the two checks before this one, but not this.
  EXPECT_NEAR((4.0f - z2) / (4.0f - z), (4.0f - z) / 4.0f, 1e-3f);
  s.world.StepFrames(200);
  // Exact equality holds because of the snap, as covering a share of the rest only comes near the
  // goal. 4 x 0.9^n falls below 0.316 after about 25 frames, so 200 leave plenty of room.
  EXPECT_EQ(s.at(), glm::vec3(0, 0, 4)) << "set exactly on the goal";
  EXPECT_FALSE(s.door->moving());
}

struct SnapCase {
  // Distance from origin to goal along x. 0.31 squares to 0.0961 and 0.32 to 0.1024, so these two
  // cases sit right on either side of the limit.
  float distance;
  bool snapsAtOnce;
};
class SupplyDoorSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SupplyDoorSnap, ADoorWithinTheThresholdIsPutOnItsGoalAtOnce) {
  DoorScene s({GetParam().distance, 0, 0});
  s.door->OpenDoor();
  // No world step comes between the call and this check, so the threshold has to be tested inside
  // OpenDoor() itself.
  EXPECT_EQ(s.at() == s.door->targetPos, GetParam().snapsAtOnce) << s.at().x;
  EXPECT_EQ(s.door->moving(), !GetParam().snapsAtOnce);
}

// The squared distance is tested against 0.1: about 0.316 units.
INSTANTIATE_TEST_SUITE_P(Prison, SupplyDoorSnap,
                         ::testing::Values(SnapCase{0.2f, true}, SnapCase{0.31f, true},
                                           SnapCase{0.32f, false}, SnapCase{2.0f, false}));

TEST(SupplyDoor, ClosingMidwayTurnsBackFromWhereItIs) {
  test_reports::ReportLines reports;
  DoorScene s;
  s.door->OpenDoor();
  // Five frames bring the door to about 4 x (1 - 0.9^5) = 1.64: well under way, yet far outside
  // the snap distance of the open place.
  s.world.StepFrames(5);
  float midway = s.at().z;
  ASSERT_GT(midway, 0.5f);
  s.door->CloseDoor();
  s.world.Step();
  EXPECT_LT(s.at().z, midway);
  // One closing frame takes a tenth off the distance back to the origin, about 1.64 to 1.47. A
  // restart from the open end would give 3.6, and a jump to the origin 0.
  EXPECT_GT(s.at().z, 0.0f) << "from where it was, not from either end";
  s.world.StepFrames(200);
  EXPECT_EQ(s.at(), glm::vec3(0.0f));
  EXPECT_TRUE(reports.Has("supply door: SupplyDoor closed"));
  EXPECT_FALSE(reports.Has("supply door: SupplyDoor opened")) << "it never got there";
}

TEST(SupplyDoor, TheAuthoringHelpersStoreAndJumpToBothPlaces) {
  DoorScene s;
  // The stored places differ from each other and from the goals DoorScene set, so a helper that
  // wrote or read the wrong one would show.
  s.door->transform().localPosition = {1, 2, 3};
  s.door->SetTargetPos();
  s.door->transform().localPosition = {-1, 0, 0};
  s.door->SetOriginPos();
  s.door->ToTargetPos();
  EXPECT_EQ(s.at(), glm::vec3(1, 2, 3));
  s.door->ToOriginPos();
  EXPECT_EQ(s.at(), glm::vec3(-1, 0, 0));
}

// The trigger volume with real physics: bodies with a listed tag open the door going in and close it
// coming out; others do nothing.
struct TriggerScene : DoorScene {
  // Without gravity or anything solid in its path, the body keeps its height and speed, so its
  // time of entry follows from distance and velocity alone.
  engine::Object* Mover(const std::string& tag, glm::vec3 from, glm::vec3 velocity) {
    engine::Object* o = world.CreateObject("Mover_" + tag);
    o->tag = tag;
    o->transform().SetPosition(from);
    o->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->SetVelocity(velocity);
    return o;
  }
  // The zone is a unit cube around the world's origin, where the door stands too. DoorScene gives
  // the door no collider, and the zone is a trigger, so a mover passes straight through.
  TriggerScene() : DoorScene() {
    engine::Object* zone = world.CreateObject("SupplyDoorZone");
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->size = {1, 1, 1};
    box->isTrigger = true;
    auto* trigger = zone->AddComponent<SupplyDoorTrigger>();
    trigger->door = door;
    trigger->targetTags = {"Player", "Cart"};
  }
};

TEST(SupplyDoorTrigger, AListedTagOpensTheDoorEnteringAndClosesItLeaving) {
  test_reports::ReportLines reports;
  TriggerScene s;
  // Through the volume at 3 m/s: in after about 0.75 s, out after about 1.25 s.
  s.Mover("Player", {-3, 0, 0}, {3, 0, 0});
  // The sphere touches the box when its centre is 0.5 + 0.25 = 0.75 from the middle: 2.25 units of
  // travel, or 45 frames. At 40 it is still outside.
  s.world.StepFrames(40);
  EXPECT_EQ(s.at(), glm::vec3(0.0f)) << "not yet in";
  // Frame 70 lies between entry at about 45 and exit at about 75, so the door has had some 25
  // frames to open and no reason yet to close.
  s.world.StepFrames(30);
  EXPECT_TRUE(reports.Has("supply door: SupplyDoor opening"));
  float opened = s.at().z;
  EXPECT_GT(opened, 1.0f);
  EXPECT_FALSE(reports.Has("supply door: SupplyDoor closing"));
  s.world.StepFrames(30);
  EXPECT_TRUE(reports.Has("supply door: SupplyDoor closing")) << "once it left";
  s.world.StepFrames(200);
  EXPECT_EQ(s.at(), glm::vec3(0.0f));
  EXPECT_TRUE(reports.Has("supply door: SupplyDoor closed"));
}

TEST(SupplyDoorTrigger, OtherTagsAndAMissingDoorDoNothing) {
  TriggerScene s;
  s.Mover("Untagged", {-3, 0, 0}, {3, 0, 0});
  // Two seconds at 3 m/s carry the mover from -3 to 3, in and out again, so both the entering and
  // the leaving are covered.
  s.world.StepFrames(120);
  EXPECT_EQ(s.at(), glm::vec3(0.0f));
  EXPECT_FALSE(s.door->moving());
  // The same flight is repeated with a listed tag. The tag now matches, so what is tested is the
  // missing door and not the tag filter.
  s.world.FindObject("SupplyDoorZone")->GetComponent<SupplyDoorTrigger>()->door = nullptr;
  s.Mover("Player", {-3, 0, 0}, {3, 0, 0});
  s.world.StepFrames(120);
  EXPECT_EQ(s.at(), glm::vec3(0.0f));
}

// ---------------------------------------------------------------------------------------------------
// The printer.

struct PrinterScene {
  engine::World world;
  Printer* printer = nullptr;
  // The scene owns the template and hands the printer a Ref to it, so it has to stay alive while
  // sheets are printed.
  std::unique_ptr<engine::Template> paper = std::make_unique<engine::Template>();
  PrinterScene(bool withTemplate = true) {
    RegisterGameTypes();
    // The sheet lists a collider but no Rigidbody, though CurrentPaper() returns one: the body is
    // added in printing, not by the template.
    paper->root = engine::Json::parse(R"({"name": "Paper", "components": [
        {"type": "BoxCollider", "size": [0.2, 0.01, 0.3]}]})");
    engine::Object* o = world.CreateObject("Printer");
    o->transform().SetPosition({0, 5, 0});
    o->transform().SetEulerAngles({0, 90, 0});  // forward is +x
    printer = o->AddComponent<Printer>();
    printer->spawnLocalEuler = {0, 0, 30};
    if (withTemplate) printer->paperPrefab = engine::Ref<engine::Template>(paper.get());
  }
  // Counts the printer's children. A dropped sheet stays a child until it is destroyed, so it is
  // counted as well.
  int Sheets() const { return int(printer->transform().childCount()); }
};

TEST(Printer, TheFirstPrintOnlyPushesANewSheetOut) {
  test_reports::ReportLines reports;
  PrinterScene s;
  s.printer->PrintPaper();
  ASSERT_EQ(s.Sheets(), 1);
  engine::Rigidbody* sheet = s.printer->CurrentPaper();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->transform().parent(), &s.printer->transform());
  // Checked before any step: the push shows in the position once physics has run.
  EXPECT_EQ(sheet->transform().localPosition, glm::vec3(0.0f));
  EXPECT_NEAR(sheet->transform().localEulerAngles().z, 30.0f, 1e-3f);
  EXPECT_FALSE(reports.Has("printer: dropped Paper"));
  s.world.StepFrames(3);
  glm::vec3 p = sheet->transform().position();
  EXPECT_GT(p.x, 0.001f) << "pushed along the printer's forward direction";
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST(Printer, TheNextPrintDropsThePreviousSheetWhichIsGoneAfterItsLifeTime) {
  PrinterScene s;
  s.printer->lifeTime = 0.5f;
  s.printer->PrintPaper();
  // A Ref reads as null once its target is destroyed, which the checks below rely on. A raw
  // pointer would dangle.
  engine::Ref<engine::Rigidbody> first(s.printer->CurrentPaper());
  s.world.StepFrames(5);
  s.printer->PrintPaper();
  EXPECT_NE(s.printer->CurrentPaper(), first.get());
  EXPECT_EQ(s.Sheets(), 2);
  // Counted from the drop, 25 frames are about 0.42 s and the 10 after them make about 0.58 s,
  // either side of the 0.5 s life time.
  s.world.StepFrames(25);  // under half a second
  EXPECT_TRUE(first.get());
  s.world.StepFrames(10);
  EXPECT_FALSE(first.get()) << "destroyed after its life time";
  EXPECT_EQ(s.Sheets(), 1);
}

TEST(Printer, WithoutATemplateTheSheetIsDroppedOnceAndLaterPrintsAreSafe) {
  PrinterScene s;
  s.printer->PrintPaper();
  engine::Ref<engine::Rigidbody> sheet(s.printer->CurrentPaper());
  s.printer->paperPrefab = nullptr;
  // With no template this print still lets go of the old sheet but makes no new one, so there is
  // no current paper afterwards.
  s.printer->PrintPaper();
  EXPECT_EQ(s.printer->CurrentPaper(), nullptr);
  // The life time is left at its default here, which must be under 1.5 s for the sheet to be gone
  // after 90 frames.
  s.world.StepFrames(90);
  EXPECT_FALSE(sheet.get());
  s.printer->PrintPaper();
  s.printer->PrintPaper();
  EXPECT_EQ(s.Sheets(), 0);
}

// ---------------------------------------------------------------------------------------------------
// The sine line.

TEST(TestSinLine, GivesItsLineSevenHundredTwentyPointsOfTheSineHalfARadianApart) {
  engine::World world;
  RegisterGameTypes();
  engine::Object* o = world.CreateObject("SinLine");
  auto* line = o->AddComponent<engine::LineRenderer>();
  // The line has to be assigned before the first step, because Start fills it then.
  o->AddComponent<TestSinLine>()->line = line;
  EXPECT_EQ(line->positionCount(), 0) << "at Start, not before";
  world.Step();
  ASSERT_EQ(line->positionCount(), 720);
  for (int i : {0, 1, 2, 7, 359, 718, 719}) {
    SCOPED_TRACE(i);
    float x = 0.5f * float(i);
    // Compared without tolerance: halves of small integers are exact in a float, and the sine must
    // be taken in float as here to match to the last bit.
    EXPECT_EQ(line->GetPosition(i), glm::vec3(x, std::sin(x), 0.0f));
  }
  EXPECT_EQ(line->GetPosition(719).x, 359.5f);
}

}  // namespace
