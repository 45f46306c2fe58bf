/*
 * Checks the rendering layer from its plain data up to real pixels. Camera projection, mesh
 * generation, OBJ and PNG reading, 2D batching and line ribbons are tested as plain calls whose
 * results are compared with hand-worked numbers. A renderer that draws nothing then shows what a
 * frame counts, which calls it refuses and how long handles live. Last, an OpenGL renderer on a
 * real window draws small scenes and samples their pixels, and is skipped where no window can be
 * opened. Frames follow one order throughout: begin the frame, open and close camera passes, queue
 * screen quads, end the frame, and only then read pixels back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/temp_dir.h"
#include "engine/core/log.h"
#include "engine/render/batch2d.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/line.h"
#include "engine/render/mesh.h"
#include "engine/render/null_renderer.h"
#include "engine/render/obj.h"
#include "engine/render/window.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Absolute tolerance for single-precision results near 1. Checks that gather more rounding, such
// as mesh bounds and projection round trips, use 1e-3 instead.
constexpr float kEps = 1e-4f;

// Compares axis by axis with EXPECT, so one failure still reports the other two axes. The reported
// line is in here, not in the calling test; loops need a SCOPED_TRACE or message to tell their
// cases apart.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Angles are in degrees. glm turns about x first, then y, then z, so Euler(90, 0, 0) takes the
// forward axis +z to -y, which is looking straight down.
glm::quat Euler(float x, float y, float z) { return glm::quat(glm::radians(glm::vec3(x, y, z))); }

// This process's own: each case runs in a process of its own, beside the others.
fs::path ScratchDir() {
  // Static, so repeated calls in one process give the same directory. Tests rely on that when they
  // write a file through one call and look for it through another.
  static const test_files::TempDir dir;
  return dir.path();
}

// Distance from a point to the line of a ray.
float DistanceToRay(const Ray& ray, const glm::vec3& p) {
  // Takes away the part of d that runs along the ray and measures what is left, which holds only
  // for a unit direction. A point behind the origin also counts as near, so callers must check
  // depth separately.
  glm::vec3 d = p - ray.origin;
  return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

// ---- camera math ----

TEST(RenderCamera, ViewportCentreRayPointsForward) {
  // Cameras look along their own +z, and a ray starts on the near plane rather than at the eye.
  // For the second case the turn of 90 about y makes forward (1, 0, 0), so with nearClip 0.5 the
  // origin is (1.5, 2, 3).
  struct Case {
    glm::vec3 position;
    glm::quat rotation;
    bool orthographic;
  };
  const Case cases[] = {
      {{0, 0, 0}, Euler(0, 0, 0), false},     {{1, 2, 3}, Euler(0, 90, 0), false},
      {{-4, 1, 0}, Euler(-30, 45, 0), false}, {{0, 5, 0}, Euler(90, 0, 0), false},
      {{2, 0, -1}, Euler(10, -120, 5), true},
  };
  for (const Case& c : cases) {
    CameraParams cam;
    cam.position = c.position;
    cam.rotation = c.rotation;
    cam.orthographic = c.orthographic;
    // Not zero, so that an origin left at the camera's position would fail the check below.
    cam.nearClip = 0.5f;
    Ray ray = cam.ViewportPointToRay({0.5f, 0.5f}, {640, 480});
    glm::vec3 forward = c.rotation * glm::vec3(0, 0, 1);
    ExpectNear(ray.direction, forward);
    ExpectNear(ray.origin, c.position + forward * 0.5f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, kEps);
  }
}

TEST(RenderCamera, ScreenPointToRayCornersSpanTheFieldOfView) {
  CameraParams cam;
  cam.fieldOfView = 90.0f;  // tan(45) = 1: corners sit at (+-aspect, +-1) per unit forward
  // Twice as wide as high, so a swap of width and height shows up. Pixel (0, 0) is the bottom-left
  // corner: it maps to -1 on both axes, and x is then scaled by the aspect 2, giving (-2, -1, 1).
  const glm::ivec2 screen(200, 100);
  struct Case {
    glm::vec2 point;
    glm::vec3 along;
  };
  const Case cases[] = {
      {{0, 0}, {-2, -1, 1}},  {{200, 0}, {2, -1, 1}}, {{200, 100}, {2, 1, 1}},
      {{0, 100}, {-2, 1, 1}}, {{100, 50}, {0, 0, 1}}, {{100, 100}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    Ray ray = cam.ScreenPointToRay(c.point, screen);
    ExpectNear(ray.direction, glm::normalize(c.along));
  }
}

TEST(RenderCamera, ViewportRectangleMovesTheCentreAndSetsTheAspect) {
  CameraParams cam;
  cam.fieldOfView = 90.0f;
  cam.viewport = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of a 200x100 screen: 100x100
  const glm::ivec2 screen(200, 100);
  // Aspect comes from the camera's rectangle, not the whole screen: 0.5 * 200 by 100 pixels is
  // 100x100, hence 1 rather than 2.
  EXPECT_FLOAT_EQ(cam.Aspect(screen), 1.0f);
  ExpectNear(cam.ScreenPointToRay({150, 50}, screen).direction, {0, 0, 1});
  // Screen pixels are still counted from the whole screen's corner. x = 100 is the left edge of
  // the rectangle, so it maps to -1, and x = 150 above is its middle.
  ExpectNear(cam.ScreenPointToRay({100, 50}, screen).direction, glm::normalize(glm::vec3(-1, 0, 1)));
  ExpectNear(cam.ScreenPointToRay({200, 0}, screen).direction, glm::normalize(glm::vec3(1, -1, 1)));
}

TEST(RenderCamera, PixelRectIsCutAtTheTargetsEdges) {
  CameraParams cam;
  // On a 100x100 target this spans x from -50 to 50 and y from 25 to 125. Cutting at the edges
  // leaves x 0 to 50 and y 25 to 100, which is origin (0, 25) and size 50x75.
  cam.viewport = {-0.5f, 0.25f, 1.0f, 1.0f};
  EXPECT_EQ(cam.PixelRect({100, 100}), glm::ivec4(0, 25, 50, 75));
  // An empty rectangle must stay empty and not grow to a pixel; opening a camera pass depends on
  // this to tell that there is nothing to draw.
  cam.viewport = {0.0f, 0.0f, 0.0f, 1.0f};
  EXPECT_EQ(cam.PixelRect({100, 100}).z, 0);
}

TEST(RenderCamera, ProjectsPointsOntoTheScreen) {
  CameraParams cam;
  cam.fieldOfView = 90.0f;
  const glm::ivec2 screen(400, 400);
  // The third component is the distance along the camera's forward axis in world units, not a 0 to
  // 1 depth value.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 5}, screen), {200, 200, 5});
  // With a tangent of 1, x / z = 1 lands on the right edge, viewport 1. In the next check y / z =
  // -2 / 4 = -0.5, and (-0.5 + 1) / 2 gives 0.25.
  ExpectNear(cam.WorldToViewportPoint({1, 0, 1}, screen), {1, 0.5f, 1});
  ExpectNear(cam.WorldToViewportPoint({0, -2, 4}, screen), {0.5f, 0.25f, 4});
  // Behind the camera the distance goes negative, which is how callers tell.
  EXPECT_LT(cam.WorldToViewportPoint({0, 0, -3}, screen).z, 0.0f);
}

// Projects world points to pixels and casts rays back through those pixels, so the two conversions
// are held to be inverses of each other for both projections.
TEST(RenderCamera, ScreenRayPassesThroughTheProjectedPoint) {
  for (bool orthographic : {false, true}) {
    CameraParams cam;
    cam.position = {3, 1.5f, -2};
    cam.rotation = Euler(-15, 30, 0);
    cam.orthographic = orthographic;
    cam.orthographicSize = 4.0f;
    // Off centre and not the full screen, so an offset or scale applied in only one of the two
    // directions would move the ray off the point.
    cam.viewport = {0.1f, 0.2f, 0.7f, 0.6f};
    const glm::ivec2 screen(1280, 720);
    const glm::vec3 points[] = {{3, 1.5f, 5}, {0, 0, 4}, {6, 3, 8}, {1, -1, 2}};
    for (const glm::vec3& p : points) {
      glm::vec3 s = cam.WorldToScreenPoint(p, screen);
      Ray ray = cam.ScreenPointToRay({s.x, s.y}, screen);
      EXPECT_LT(DistanceToRay(ray, p), 1e-3f) << "orthographic " << orthographic;
      // The ray check alone would accept a wrong distance, because any depth on the same line
      // passes it. This pins s.z to the forward distance.
      EXPECT_NEAR(glm::dot(p - cam.position, cam.forward()), s.z, 1e-3f);
    }
  }
}

TEST(RenderCamera, OrthographicRaysAreParallelAndOffsetBySize) {
  CameraParams cam;
  cam.orthographic = true;
  // orthographicSize is half the view's height. At 200x100 the half width is 3 * 2 = 6, so the
  // bottom-left corner is (-6, -3), and the near plane puts it at z = 1.
  cam.orthographicSize = 3.0f;
  cam.nearClip = 1.0f;
  Ray corner = cam.ViewportPointToRay({0, 0}, {200, 100});
  ExpectNear(corner.direction, {0, 0, 1});
  ExpectNear(corner.origin, {-6, -3, 1});
}

// ---- mesh generators ----

// Every triangle's winding agrees with its normals (cross(b - a, c - a) outward), normals are unit.
void ExpectWellFormed(const MeshData& m, const std::string& what) {
  // Check comes first because the loops below index positions and normals without bounds tests of
  // their own. An ASSERT here leaves only this helper, so the calling test carries on after a
  // failure.
  ASSERT_EQ(m.Check(), "") << what;
  ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
  ASSERT_EQ(m.uvs.size(), m.positions.size()) << what;
  for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // The cross product's length is twice the triangle's area, so zero means that corners coincide
    // or lie on a line. Its direction shows which side the winding faces.
    glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    ASSERT_GT(glm::length(face), 0.0f) << what << " triangle " << i / 3 << " is degenerate";
    // Left as a sum: only the sign of the dot product matters, and on a curved surface the three
    // normals together stand for the face better than one of them.
    glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    ASSERT_GT(glm::dot(face, n), 0.0f) << what << " triangle " << i / 3 << " winds against its normals";
  }
}

TEST(RenderMesh, GeneratorsGiveTheExpectedCountsAndSoundTriangles) {
  struct Case {
    std::string name;
    MeshData mesh;
    size_t vertices, indices;
    glm::vec3 min, max;
    glm::vec3 centreOfOutward;  // normals point away from here (convex shapes); NaN: skip
  };
  // Marks the plane as having no inside point. Its normals are at right angles to positions
  // measured from its centre, so the outward dot product would be 0 and fail.
  const float nan = std::nanf("");
  // Counts follow from the layout. A box has 6 faces of 4 corners, so hard edges keep separate
  // normals. Round shapes repeat the seam column for texture coordinates, hence 13 columns for 12
  // slices. The sphere's 8 bands would make 2 * 12 * 8 = 192 triangles, but each pole loses 12
  // that would have no area, leaving 168, or 6 * 12 * 7 indices. The capsule adds one band between
  // its two halves: 9 * 24 - 24 = 192 triangles, or 576 indices.
  const Case cases[] = {
      {"box", MakeBox({2, 3, 4}), 24, 36, {-1, -1.5f, -2}, {1, 1.5f, 2}, {0, 0, 0}},
      {"sphere", MakeSphere(2.0f, 12, 8), 9 * 13, 6 * 12 * 7, {-2, -2, -2}, {2, 2, 2}, {0, 0, 0}},
      {"capsule",
       MakeCapsule(0.5f, 3.0f, 12, 4),
       2 * 5 * 13,
       12 * 4 * 12,
       {-0.5f, -1.5f, -0.5f},
       {0.5f, 1.5f, 0.5f},
       {0, 0, 0}},
      {"plane", MakePlane(10, 6, 5), 36, 6 * 25, {-5, 0, -3}, {5, 0, 3}, {nan, nan, nan}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mesh.vertexCount(), c.vertices);
    EXPECT_EQ(c.mesh.indices.size(), c.indices);
    ExpectWellFormed(c.mesh, c.name);
    auto b = c.mesh.bounds();
    ExpectNear(b.min, c.min, 1e-3f);
    ExpectNear(b.max, c.max, 1e-3f);
    // isnan is needed because NaN compares unequal even to itself.
    if (!std::isnan(c.centreOfOutward.x)) {
      for (size_t i = 0; i < c.mesh.vertexCount(); ++i) {
        ASSERT_GT(glm::dot(c.mesh.normals[i], c.mesh.positions[i] - c.centreOfOutward), 0.0f)
            << "vertex " << i;
      }
    }
  }
}

TEST(RenderMesh, SphereAndCapsuleKeepTheirRadius) {
  MeshData sphere = MakeSphere(1.5f, 16, 10);
  ASSERT_EQ(sphere.positions.size(), 17u * 11u);  // the loops below check every vertex, not none
  for (const auto& p : sphere.positions) ASSERT_NEAR(glm::length(p), 1.5f, 1e-4f);
  // The height includes both caps: half of 2.0 less the radius 0.5 leaves an inner segment
  // reaching 0.5 either way from the centre.
  MeshData capsule = MakeCapsule(0.5f, 2.0f, 16, 6);
  ASSERT_EQ(capsule.positions.size(), 2u * 7u * 17u);
  for (const auto& p : capsule.positions) {
    // Distance to the inner segment from y = -0.5 to y = 0.5 is the radius everywhere.
    glm::vec3 onAxis(0, std::clamp(p.y, -0.5f, 0.5f), 0);
    ASSERT_NEAR(glm::length(p - onAxis), 0.5f, 1e-4f);
  }
}

TEST(RenderMesh, BoxTexturesReadUnmirroredFromOutside) {
  // Look at the box's near face: u must grow to the right on screen and v upward.
  MeshData box = MakeBox();
  CameraParams cam;
  // The camera looks along +z from here, so the face it sees is the one whose normal is -z, the
  // one picked out in the loops below.
  cam.position = {0, 0, -3};
  const glm::ivec2 screen(100, 100);
  int checked = 0;
  for (size_t i = 0; i < box.vertexCount(); ++i) {
    if (box.normals[i] != glm::vec3(0, 0, -1)) continue;
    // Compares ordered pairs of the face's corners. Pairs with equal u or equal v say nothing
    // about that axis, so the strict comparisons below pass over them.
    for (size_t j = 0; j < box.vertexCount(); ++j) {
      if (box.normals[j] != glm::vec3(0, 0, -1) || i == j) continue;
      glm::vec3 si = cam.WorldToScreenPoint(box.positions[i], screen);
      glm::vec3 sj = cam.WorldToScreenPoint(box.positions[j], screen);
      if (box.uvs[i].x < box.uvs[j].x) {
        EXPECT_LT(si.x, sj.x);
      }
      if (box.uvs[i].y < box.uvs[j].y) {
        EXPECT_LT(si.y, sj.y);
      }
      ++checked;
    }
  }
  // The face has 4 corners, each paired with the 3 others. Without this count the test would pass
  // if no normal matched and nothing was compared.
  EXPECT_EQ(checked, 12);
}

TEST(RenderMesh, CheckNamesWhatDoesNotAgree) {
  MeshData m = MakeBox();
  // A box has 24 corners, so dropping one uv gives the 23 for 24 in the message.
  m.uvs.pop_back();
  EXPECT_NE(m.Check().find("23 uvs for 24 positions"), std::string::npos);
  m = MakeBox();
  // Valid indices run from 0 to 23, so 24 is the first one past the end and catches an off-by-one
  // limit.
  m.indices.back() = 24;
  EXPECT_NE(m.Check().find("is past 24 positions"), std::string::npos);
  m = MakeBox();
  // 35 indices remain, which 3 does not divide.
  m.indices.pop_back();
  EXPECT_NE(m.Check().find("whole triangles"), std::string::npos);
}

// ---- OBJ ----

TEST(RenderObj, ReadsAQuadWithSharedCornersAndAFan) {
  // Mixes what real files mix: a comment, an object name, a smoothing statement, one line ending
  // in \r\n, and negative references. Those count back from the latest entry, so -1/-1/-1 means
  // position 4, texture coordinate 4 and the single normal.
  const char* text =
      "# a quad\n"
      "o Quad\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\r\nv 0 1 0\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 0 -2\n"
      "s off\n"
      "f 1/1/1 2/2/1 3/3/1 -1/-1/-1\n";
  std::string error;
  auto mesh = ParseObj(text, "quad.obj", &error);
  ASSERT_TRUE(mesh) << error;
  // The two triangles use six corners, but the corners that agree in position, uv and normal are
  // shared, leaving four vertices.
  EXPECT_EQ(mesh->vertexCount(), 4u);
  // A polygon becomes a fan around its first corner: 0, 1, 2 and then 0, 2, 3.
  EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  ExpectNear(mesh->normals[2], {0, 0, -1});  // normalised on the way in
  EXPECT_EQ(mesh->uvs[2], glm::vec2(1, 1));
  EXPECT_EQ(mesh->Check(), "");
}

TEST(RenderObj, CornersWithoutNormalsGetSmoothOnes) {
  LogCapture log;
  // References are resolved as the lines are read, so when 1//1 is reached there is no normal 1
  // yet, although one follows on the last line.
  auto mesh = ParseObj("v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 3 2\nf 1//1 2 3\nvn 0 1 0\n", "flat.obj");
  // The second face refers to a normal defined later: that is malformed, not smoothed.
  EXPECT_FALSE(mesh);
  // The corner order 1, 3, 2 is what makes the computed normal point up: (0, 0, 1) cross (1, 0, 0)
  // is (0, 1, 0). In the order 1, 2, 3 it would point down.
  mesh = ParseObj("v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 3 2\n", "flat.obj");
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->uvs.empty());
  ASSERT_EQ(mesh->normals.size(), 3u);
  for (const auto& n : mesh->normals) ExpectNear(n, {0, 1, 0});
}

TEST(RenderObj, UnsupportedStatementsAreSkippedWithAWarning) {
  LogCapture log;
  auto mesh = ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\nf 1 2 3\n", "lines.obj");
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(log.Contains("lines.obj:4: skipped the unsupported statement \"l\""));
}

TEST(RenderObj, MalformedLinesFailWithTheirLineNumber) {
  const std::string head = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";  // lines 1 to 3
  struct Case {
    std::string text;
    std::string expected;
  };
  // The limits are probed from both sides: with three positions, 9 is past the end, -4 reaches
  // before the first, and 0 is refused because numbering starts at 1. 1e999 has the form of a
  // number but overflows. Text with no face at all is reported at its last line.
  const Case cases[] = {
      {head + "v 1 2\n", "bad.obj:4: \"v\" needs 3 to 4 numbers, found 2"},
      {head + "vn 1 0 x\n", "bad.obj:4: \"x\" is not a number"},
      {head + "\nf 1 2\n", "bad.obj:5: a face needs at least 3 corners, found 2"},
      {head + "f 1 2 9\n", "bad.obj:4: position 9 does not exist (3 so far)"},
      {head + "f 0 1 2\n", "bad.obj:4: \"0\" is not a position number"},
      {head + "f -4 1 2\n", "bad.obj:4: position -4 does not exist"},
      {head + "f 1/1 2/1 3/1\n", "bad.obj:4: texture coordinate 1 does not exist (0 so far)"},
      {head + "f 1/2/3/4 2 3\n", "bad.obj:4: \"1/2/3/4\" is not a face corner"},
      {head + "f 1// 2 3\n", "bad.obj:4: \"1//\" is not a face corner"},
      {head + "v 1e999 0 0\n", "bad.obj:4: \"1e999\" is not a number"},
      {head, "bad.obj:3: no faces"},
  };
  // The same message must reach both the caller's error string and the log, so code that passes no
  // error string still leaves a trace.
  for (const Case& c : cases) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(ParseObj(c.text, "bad.obj", &error)) << c.expected;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    EXPECT_TRUE(log.Contains(c.expected));
  }
}

TEST(RenderObj, LoadsFromAFileAndReportsAMissingOne) {
  fs::path path = ScratchDir() / "tri.obj";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before
  // LoadObj opens it.
  std::ofstream(path) << "v 0 0 0\r\nv 0 1 0\r\nv 1 0 0\r\nf 1 2 3\r\n";
  auto mesh = LoadObj(path.string());
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->triangleCount(), 1u);

  LogCapture log;
  std::string error;
  std::string missing = (ScratchDir() / "nowhere.obj").string();
  EXPECT_FALSE(LoadObj(missing, &error));
  // A file that cannot be opened has no line to blame, so the path is followed directly by the
  // reason.
  EXPECT_EQ(error, missing + ": cannot open the file");
  EXPECT_TRUE(log.Contains(missing));
}

// ---- PNG ----

TEST(RenderPng, WriteThenReadGivesTheSamePixels) {
  // Six different pixels, so swapped rows, columns or channels would show. The third is blue with
  // alpha 0: its colour must survive, which it would not if colours were multiplied by alpha on
  // the way.
  const std::vector<uint8_t> rgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                                     10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 255};
  std::string path = (ScratchDir() / "round.png").string();
  ASSERT_TRUE(WritePng(path, 3, 2, rgba));
  auto image = ReadPng(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->channels, 4);
  EXPECT_EQ(image->pixels, rgba);

  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Decoding from memory must agree with reading by path.
  auto decoded = DecodePng(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, rgba);
}

TEST(RenderPng, FailuresAreLoggedAndGiveNothing) {
  LogCapture log;
  std::string missing = (ScratchDir() / "missing.png").string();
  EXPECT_FALSE(ReadPng(missing));
  EXPECT_TRUE(log.Contains("cannot read image " + missing));

  std::string text = (ScratchDir() / "not.png").string();
  std::ofstream(text) << "hello, not a picture";
  EXPECT_FALSE(ReadPng(text));
  const uint8_t junk[] = {1, 2, 3};
  // Bytes in memory have no path, so the second argument is the name the log uses for them.
  EXPECT_FALSE(DecodePng(junk, "download"));
  EXPECT_TRUE(log.Contains("cannot read image download"));

  // 12 bytes make 2x2 pixels of three channels; RGBA needs 16. Writing must refuse the buffer
  // instead of reading past its end.
  std::vector<uint8_t> three(3 * 4);
  EXPECT_FALSE(WritePng((ScratchDir() / "short.png").string(), 2, 2, three));
  EXPECT_TRUE(log.Contains("do not make a 2x2 RGBA picture"));
  // The buffer is the right size here, so the failure comes from the folder: WritePng does not
  // create missing parents.
  EXPECT_FALSE(WritePng((ScratchDir() / "no" / "such" / "dir.png").string(), 1, 1, std::vector<uint8_t>(4)));
}

TEST(RenderPng, FlipRowsReversesRowOrder) {
  std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6};  // three rows of two grey bytes
  FlipRows(px, 2, 3, 1);
  EXPECT_EQ(px, (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
}

// ---- 2D batch and line ribbons ----

TEST(RenderBatch, NeighboursWithTheSameTextureAndClipShareARun) {
  Batch2D batch;
  Texture a{7}, b{9};
  PixelRect clip{0, 0, 10, 10};
  // x places the quad and also marks it, so the order of submission can be read back from the
  // vertices.
  auto quad = [](Texture t, std::optional<PixelRect> clip, float x) {
    Quad2D q = Quad2D::Rect({x, 0}, {x + 1, 1}, glm::vec4(1), t);
    q.clip = clip;
    return q;
  };
  batch.Add(quad(a, {}, 0));
  batch.Add(quad(a, {}, 1));
  batch.Add(quad(b, {}, 2));
  batch.Add(quad(b, PixelRect{0, 0, 0, 5}, 3));  // empty clip: never visible
  batch.Add(quad(b, clip, 4));
  batch.Add(quad(a, clip, 5));
  // Six were added, but the one whose clip has no width is dropped on the way in and takes no
  // place in the runs.
  ASSERT_EQ(batch.quadCount(), 5u);
  struct Expected {
    uint32_t texture, first, count;
    bool clipped;
  };
  // A run is broken by a change of texture or of clip. The last quad uses texture 7 again but does
  // not join the first run: moving it forward would draw it beneath quads that were submitted
  // before it.
  const Expected expected[] = {{7, 0, 2, false}, {9, 2, 1, false}, {9, 3, 1, true}, {7, 4, 1, true}};
  ASSERT_EQ(batch.runs().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(batch.runs()[i].texture.id, expected[i].texture);
    EXPECT_EQ(batch.runs()[i].firstQuad, expected[i].first);
    EXPECT_EQ(batch.runs()[i].quadCount, expected[i].count);
    EXPECT_EQ(batch.runs()[i].clip.has_value(), expected[i].clipped);
  }
  // Submission order is kept: the fifth quad added (x = 5) is the last.
  EXPECT_EQ(batch.vertices()[16].position, glm::vec2(5, 0));
  // Quad n owns vertices 4n to 4n + 3 and is split along the diagonal from its first corner to its
  // third.
  EXPECT_EQ(Batch2D::Indices(2), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST(RenderLine, RibbonIsAcrossTheStripAndTheSightLine) {
  CameraParams cam;  // at the origin looking along +z
  const std::vector<glm::vec3> points = {{-2, 0, 5}, {0, 0, 5}, {2, 0, 5}, {2, 2, 5}};
  // Each point yields two vertices, at 2i and 2i + 1, and each of the three segments two
  // triangles: 8 vertices and 6 triangles.
  MeshData ribbon = BuildLineRibbon(points, 0.5f, cam);
  ASSERT_EQ(ribbon.vertexCount(), 8u);
  EXPECT_EQ(ribbon.triangleCount(), 6u);
  EXPECT_EQ(ribbon.Check(), "");
  for (size_t i = 0; i < points.size(); ++i) {
    glm::vec3 a = ribbon.positions[2 * i], b = ribbon.positions[2 * i + 1];
    // The width is held at the corner point as well, where the strip turns from horizontal to
    // vertical.
    EXPECT_NEAR(glm::length(b - a), 0.5f, 1e-4f);
    ExpectNear((a + b) * 0.5f, points[i]);
    EXPECT_NEAR(glm::dot(b - a, points[i] - cam.position), 0.0f, 1e-4f);  // faces the viewer
  }
  // Along the horizontal part the ribbon opens vertically.
  EXPECT_NEAR(std::abs(ribbon.positions[3].y - ribbon.positions[2].y), 0.5f, 1e-4f);

  cam.orthographic = true;
  cam.rotation = Euler(90, 0, 0);  // looking down
  // An orthographic camera has one sight direction for the whole picture, here straight down.
  // Across both that and a strip along x is z, so the width shows up there.
  MeshData flat = BuildLineRibbon(std::vector<glm::vec3>{{0, 0, 0}, {3, 0, 0}}, 1.0f, cam);
  EXPECT_NEAR(std::abs(flat.positions[1].z - flat.positions[0].z), 1.0f, 1e-4f);
  // A single point has no direction to open across, so the result is an empty mesh rather than NaN
  // positions.
  EXPECT_EQ(BuildLineRibbon(std::vector<glm::vec3>{{0, 0, 0}}, 1.0f, cam).vertexCount(), 0u);
}

// ---- null backend ----

class RenderNull : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so frame and resource counts start from zero.
  NullRenderer renderer{{800, 600}};
  std::vector<uint8_t> Pixels(int w, int h, int channels = 4) {
    return std::vector<uint8_t>(size_t(w * h * channels), 200);
  }
};

TEST_F(RenderNull, CountsWhatAFrameSubmitted) {
  Mesh box = renderer.CreateMesh(MakeBox());
  Texture tex = renderer.CreateTexture(4, 4, TextureFormat::RGBA8, Pixels(4, 4));
  Texture glyphs = renderer.CreateTexture(8, 8, TextureFormat::R8, Pixels(8, 8, 1));
  ASSERT_TRUE(box && tex && glyphs);

  renderer.BeginFrame({0, 0, 0, 1});
  CameraParams cam;
  ASSERT_TRUE(renderer.BeginCamera(cam));
  Material lit(ShaderKind::LitTexture);
  lit.texture = tex;
  // Each box is 12 triangles, so the three draws bring 36.
  for (int i = 0; i < 3; ++i) renderer.DrawMesh(box, glm::mat4(1.0f), lit);
  // Five points that close a square make four segments of two triangles, the 8 added in the total
  // below. Quads are counted apart and do not enter that total.
  const std::vector<glm::vec3> line = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}};
  renderer.DrawLineStrip(line, 0.1f, {1, 1, 0, 1});
  renderer.EndCamera();
  // Even a pass in which nothing is drawn counts as a camera.
  cam.viewport = {0, 0, 0.25f, 0.25f};
  cam.clear = CameraClear::Depth;
  ASSERT_TRUE(renderer.BeginCamera(cam));
  renderer.EndCamera();
  // Quads are drawn in screen pixels and are submitted after the camera passes have closed. The
  // first two share a texture and join; the glyph quad and the untextured clipped quad each stand
  // alone, giving 3 batches for 4 quads.
  renderer.DrawQuad(Quad2D::Rect({0, 0}, {10, 10}, glm::vec4(1), tex));
  renderer.DrawQuad(Quad2D::Rect({10, 0}, {20, 10}, glm::vec4(1), tex));
  renderer.DrawQuad(Quad2D::Rect({0, 20}, {5, 25}, {0, 1, 0, 1}, glyphs));
  Quad2D clipped = Quad2D::Rect({0, 30}, {50, 40}, glm::vec4(1));
  clipped.clip = PixelRect{0, 30, 20, 10};
  renderer.DrawQuad(clipped);
  renderer.EndFrame();

  // The counts stay readable after EndFrame and are cleared by the next BeginFrame, as the second
  // frame below shows.
  const RenderStats& s = renderer.frameStats();
  EXPECT_EQ(s.cameras, 2);
  EXPECT_EQ(s.meshDraws, 3);
  EXPECT_EQ(s.lineStrips, 1);
  EXPECT_EQ(s.triangles, 3 * 12 + 8);
  EXPECT_EQ(s.quads, 4);
  EXPECT_EQ(s.batches, 3);
  EXPECT_EQ(s.rejected, 0);
  EXPECT_EQ(renderer.frameCount(), 1);

  renderer.BeginFrame({0, 0, 0, 1});
  EXPECT_EQ(renderer.frameStats().meshDraws, 0);
  renderer.EndFrame();
  EXPECT_EQ(renderer.frameCount(), 2);
}

TEST_F(RenderNull, CallsOutOfOrderAreRefused) {
  LogCapture log;
  Mesh box = renderer.CreateMesh(MakeBox());
  Material m;
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  // Each name is also the text the log must contain. All cases share one renderer, so each must
  // leave it outside a frame or the next would fail for the wrong reason.
  const Case cases[] = {
      {"BeginCamera outside a frame", [&] { renderer.BeginCamera({}); }},
      {"DrawQuad outside a frame",
       [&] {
         renderer.DrawQuad(Quad2D::Rect({0, 0}, {1, 1}, glm::vec4(1)));
       }},
      {"EndFrame without a frame", [&] { renderer.EndFrame(); }},
      {"DrawMesh outside a camera pass",
       [&] {
         renderer.BeginFrame({});
         renderer.DrawMesh(box, glm::mat4(1.0f), m);
         renderer.EndFrame();
       }},
      {"DrawLineStrip outside a camera pass",
       [&] {
         renderer.BeginFrame({});
         renderer.DrawLineStrip(std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 1}}, 1.0f, glm::vec4(1));
         renderer.EndFrame();
       }},
      {"BeginCamera before the previous camera ended",
       [&] {
         renderer.BeginFrame({});
         renderer.BeginCamera({});
         // The second call is refused and the first pass stays open, so a single EndCamera
         // balances both.
         renderer.BeginCamera({});
         renderer.EndCamera();
         renderer.EndFrame();
       }},
      {"EndFrame while a camera pass is open",
       [&] {
         renderer.BeginFrame({});
         renderer.BeginCamera({});
         // Ending the frame also closes the open pass, so the renderer is not left stuck in a
         // camera.
         renderer.EndFrame();
         EXPECT_FALSE(renderer.inCamera());
       }},
      {"BeginFrame before the previous frame ended",
       [&] {
         renderer.BeginFrame({});
         // Frames do not nest: the refused call adds no level, and one EndFrame is enough.
         renderer.BeginFrame({});
         renderer.EndFrame();
       }},
      {"ReadPixels during a frame",
       [&] {
         renderer.BeginFrame({});
         std::vector<uint8_t> px;
         glm::ivec2 size;
         // The result alone proves little, since this backend refuses a read outside a frame as
         // well. The logged reason is what tells the two apart.
         EXPECT_FALSE(renderer.ReadPixels(px, size));
         renderer.EndFrame();
       }},
  };
  for (const Case& c : cases) {
    // Without this, messages from earlier cases would be counted too.
    log.Clear();
    c.call();
    // Exactly one, so a refusal is neither silent nor reported again by the calls that follow it.
    EXPECT_EQ(log.Count(c.what), 1) << c.what;
    EXPECT_FALSE(renderer.inFrame()) << c.what;
  }
}

TEST_F(RenderNull, StaleHandlesAndEmptyViewports) {
  LogCapture log;
  Mesh box = renderer.CreateMesh(MakeBox());
  RenderTarget target = renderer.CreateRenderTarget(64, 32);
  Texture tex = renderer.CreateTexture(2, 2, TextureFormat::RGBA8, Pixels(2, 2));
  // The variables keep their old values after this, which is how the calls below come to use stale
  // handles.
  renderer.DestroyMesh(box);
  renderer.DestroyRenderTarget(target);

  renderer.BeginFrame({});
  CameraParams cam;
  cam.target = target;
  EXPECT_FALSE(renderer.BeginCamera(cam));
  EXPECT_TRUE(log.Contains("render target that does not exist"));
  // An empty target handle means the screen.
  cam.target = {};
  cam.viewport = {0.5f, 0.5f, 0.0f, 0.5f};
  // An empty viewport returns false like a fault, but must not raise this count. Callers can
  // therefore skip the pass without it showing up as an error.
  int before = renderer.frameStats().rejected;
  EXPECT_FALSE(renderer.BeginCamera(cam));  // nothing to draw, and no fault either
  EXPECT_EQ(renderer.frameStats().rejected, before);
  cam.viewport = {0, 0, 1, 1};
  ASSERT_TRUE(renderer.BeginCamera(cam));
  renderer.DrawMesh(box, glm::mat4(1.0f), Material());
  renderer.EndCamera();
  // A texture destroyed after its quad was queued takes the quad with it.
  renderer.DrawQuad(Quad2D::Rect({0, 0}, {4, 4}, glm::vec4(1), tex));
  // Untextured, so it outlives the destroyed texture and makes up the single batch counted below.
  renderer.DrawQuad(Quad2D::Rect({0, 0}, {4, 4}, glm::vec4(1)));
  renderer.DestroyTexture(tex);
  renderer.DrawQuad(Quad2D::Rect({0, 0}, {4, 4}, glm::vec4(1), tex));
  renderer.EndFrame();
  const RenderStats& s = renderer.frameStats();
  EXPECT_EQ(s.meshDraws, 0);
  // Quads are counted when accepted: the first textured one and the plain one. The first stays
  // counted although it is dropped at the end of the frame, while the one submitted after the
  // texture was destroyed is refused at once.
  EXPECT_EQ(s.quads, 2);
  EXPECT_EQ(s.batches, 1);
  // The four are the pass to the dead target, the draw of the dead mesh, the queued quad that lost
  // its texture, and the quad submitted with the dead texture.
  EXPECT_EQ(s.rejected, 4);
  EXPECT_TRUE(log.Contains("DrawMesh of a mesh that does not exist"));
  EXPECT_TRUE(log.Contains("queued quad's texture was destroyed"));
}

TEST_F(RenderNull, ResourceLifetimes) {
  Mesh a = renderer.CreateMesh(MakeSphere());
  Texture t = renderer.CreateTexture(3, 3, TextureFormat::R8, Pixels(3, 3, 1));
  RenderTarget rt = renderer.CreateRenderTarget(128, 64, {true, TextureFilter::Point});
  EXPECT_EQ(renderer.meshCount(), 1);
  EXPECT_EQ(renderer.textureCount(), 2);  // the target's colour buffer is a texture too
  EXPECT_EQ(renderer.targetCount(), 1);

  // The handle is owned by the target. It is listed and can be looked up like any texture, but
  // cannot be destroyed on its own, as shown below.
  Texture colour = renderer.TargetTexture(rt);
  ASSERT_TRUE(colour);
  EXPECT_NE(colour, t);
  const TextureInfo* info = renderer.FindTexture(colour);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->width, 128);
  EXPECT_EQ(info->options.filter, TextureFilter::Point);
  EXPECT_EQ(info->target, rt);

  {
    LogCapture log;
    renderer.DestroyTexture(colour);
    EXPECT_TRUE(log.Contains("goes with its target"));
    EXPECT_TRUE(renderer.FindTexture(colour));
  }
  // Takes the colour texture with it, so a handle saved earlier stops resolving.
  renderer.DestroyRenderTarget(rt);
  EXPECT_FALSE(renderer.FindTexture(colour));
  EXPECT_EQ(renderer.targetCount(), 0);
  renderer.DestroyTexture(t);
  // The count checked below would be off if the second call lowered it again.
  renderer.DestroyTexture(t);  // twice is harmless
  renderer.DestroyMesh(a);
  EXPECT_EQ(renderer.textureCount(), 0);
  EXPECT_EQ(renderer.meshCount(), 0);

  // Ids are never handed out again, so an old handle cannot reach a new resource.
  Mesh b = renderer.CreateMesh(MakeBox());
  // a still holds the id of the destroyed sphere, so equality here would mean the id had been
  // reused.
  EXPECT_NE(a, b);
  EXPECT_FALSE(renderer.IsAlive(a));
  EXPECT_EQ(renderer.triangleCount(b), 12);
  MeshData plane = MakePlane(1, 1, 2);
  // The contents change in place under the same handle, so whoever holds b sees the new mesh. 2x2
  // cells of two triangles each make 8.
  EXPECT_TRUE(renderer.UpdateMesh(b, plane));
  EXPECT_EQ(renderer.triangleCount(b), 8);
}

TEST_F(RenderNull, TextureSizesAreChecked) {
  LogCapture log;
  EXPECT_FALSE(renderer.CreateTexture(0, 4, TextureFormat::RGBA8, {}));
  // One byte per pixel is given where four are needed, and the next line is the opposite. Too much
  // data is refused as firmly as too little, since either means the format is wrong.
  EXPECT_FALSE(renderer.CreateTexture(2, 2, TextureFormat::RGBA8, Pixels(2, 2, 1)));
  EXPECT_FALSE(renderer.CreateTexture(2, 2, TextureFormat::R8, Pixels(2, 2, 4)));
  // The 12 bytes do match 2x2x3, so it is the three channels that are refused.
  EXPECT_FALSE(renderer.CreateTexture(Image{2, 2, 3, std::vector<uint8_t>(12)}));
  EXPECT_FALSE(renderer.CreateRenderTarget(-1, 10));
  // One position with an index of 1, the first past the end: a mesh must pass its own check before
  // it gets a handle.
  EXPECT_FALSE(renderer.CreateMesh(MeshData{{glm::vec3(0)}, {}, {}, {}, {0, 0, 1}, {}, {}}));
  // A refused creation leaves nothing behind to be counted or freed.
  EXPECT_EQ(renderer.textureCount(), 0);

  Texture atlas = renderer.CreateTexture(16, 8, TextureFormat::R8, Pixels(16, 8, 1));
  struct Case {
    int x, y, w, h;
    size_t bytes;
    bool ok;
  };
  // The atlas is 16x8. The piece at (12, 4) ends exactly at 16 and 8 and fits; starting at x = 13
  // it would end at 17, and at y = 5 at 9. An area without width is refused although its byte
  // count agrees, and the last case needs 9 bytes but brings 8.
  const Case cases[] = {
      {0, 0, 16, 8, 128, true}, {12, 4, 4, 4, 16, true}, {13, 0, 4, 4, 16, false}, {0, 5, 4, 4, 16, false},
      {-1, 0, 2, 2, 4, false},  {0, 0, 0, 2, 0, false},  {2, 2, 3, 3, 8, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(renderer.UpdateTexture(atlas, c.x, c.y, c.w, c.h, std::vector<uint8_t>(c.bytes)), c.ok)
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  // Without a rectangle the whole texture is replaced, so 16 * 8 = 128 bytes are needed.
  EXPECT_TRUE(renderer.UpdateTexture(atlas, std::vector<uint8_t>(128)));
  EXPECT_FALSE(renderer.UpdateTexture(Texture{999}, std::vector<uint8_t>(4)));
}

TEST_F(RenderNull, LoadsTexturesFromPngAndHasNoPixelsToRead) {
  std::string path = (ScratchDir() / "tex.png").string();
  ASSERT_TRUE(WritePng(path, 5, 3, Pixels(5, 3)));
  Texture t = renderer.LoadTexture(path);
  ASSERT_TRUE(t);
  EXPECT_EQ(renderer.FindTexture(t)->width, 5);
  EXPECT_EQ(renderer.FindTexture(t)->height, 3);
  LogCapture log;
  EXPECT_FALSE(renderer.LoadTexture((ScratchDir() / "absent.png").string()));
  // The failed read must stop the screenshot before any file is made, which the last check
  // confirms.
  EXPECT_FALSE(WriteScreenshot(renderer, (ScratchDir() / "shot.png").string()));
  EXPECT_TRUE(log.Contains("keeps no pixels"));
  EXPECT_FALSE(fs::exists(ScratchDir() / "shot.png"));
}

// ---- OpenGL, where a display exists ----

TEST(RenderWindow, NoDisplayIsReportedNotACrash) {
  // The dummy driver stands for a machine without a display, whatever this one has.
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied before the variable is changed, because setenv may overwrite or release the text that
  // getenv points to.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  LogCapture log;
  std::string error;
  auto window = Window::Create({}, &error);
  // The environment is put back before any check. A variable that was not set is removed, not set
  // to empty, since SDL could take the two differently.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(window);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_TRUE(log.Contains("cannot open the window: no display"));
}

// Opens a small window and an OpenGL renderer for each test, and offers pixel checks counted from
// the bottom-left, as the camera and quads count. Tests read pixels after EndFrame and before
// Swap, since OpenGL leaves the back buffer undefined once it has been swapped.
class RenderGl : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.title = "render test";
    options.width = 320;
    options.height = 240;
    options.resizable = false;
    options.vsync = false;
    std::string error;
    {
      // Holds back the log message of a failed open, which is expected on a machine without a
      // display. The reason still appears in the skip message through error.
      LogCapture quiet;
      window = Window::Create(options, &error);
    }
    // Skipping in SetUp keeps the test's body from running, so the bodies can use window and
    // renderer without a null check.
    if (!window) GTEST_SKIP() << "no display for OpenGL: " << error;
    renderer = CreateGlRenderer(*window);
    ASSERT_TRUE(renderer);
    screen = renderer->screenSize();
  }

  // Pixel of a top-first RGBA picture at (x, y) counted from the bottom-left, as the screen counts.
  glm::ivec4 At(const std::vector<uint8_t>& rgba, int width, int height, int x, int y) {
    // Rows are stored from the top, so y is turned over. In a 320x240 picture (0, 0) lies in row
    // 239, at byte 239 * 320 * 4 = 305920. Nothing checks the range, so x and y must lie inside
    // the picture.
    size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }

  // Allows 8 steps of 255 for rounding and driver differences. Alpha is not compared.
  void ExpectColour(glm::ivec4 got, glm::ivec3 want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 8) << what;
    EXPECT_NEAR(got.g, want.g, 8) << what;
    EXPECT_NEAR(got.b, want.b, 8) << what;
  }

  // Members are destroyed in reverse order, so the renderer goes before the window it was created
  // from. Swapping these two lines would turn that round.
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  glm::ivec2 screen{0, 0};
};

TEST_F(RenderGl, DrawsABoxAQuadTextAndALineIntoAScreenshot) {
  // The sample positions below are fixed pixels, so they hold only for a drawable of exactly this
  // size.
  ASSERT_EQ(screen, glm::ivec2(320, 240));
  Mesh box = renderer->CreateMesh(MakeBox());
  // Top row red and green, bottom row blue and white: the quad must show them the same way up.
  const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // Point filtering keeps each texel a flat block of 32x32 pixels, so samples inside a block are
  // not mixed with its neighbours.
  Texture tex = renderer->CreateTexture(2, 2, TextureFormat::RGBA8, pixels, {TextureFilter::Point});
  // Full coverage on the left and none on the right: the 60 pixel wide quad changes at x = 270,
  // between the samples at 255 and 285.
  const std::vector<uint8_t> coverage = {255, 0};
  Texture glyph = renderer->CreateTexture(2, 1, TextureFormat::R8, coverage, {TextureFilter::Point});
  ASSERT_TRUE(box && tex && glyph);

  renderer->BeginFrame({0, 0, 0, 1});
  CameraParams cam;
  cam.position = {0, 0, -3};
  cam.background = {0.1f, 0.1f, 0.1f, 1};
  // Light travelling toward the camera: the face we see gets only the ambient term. Were the
  // winding wrong, culling would show the far face from inside, lit in full.
  Lighting light;
  light.direction = {0, 0, -1};
  light.ambient = glm::vec3(0.25f);
  renderer->SetLighting(light);
  ASSERT_TRUE(renderer->BeginCamera(cam));
  Material red(ShaderKind::LitColor);
  red.color = {1, 0, 0, 1};
  renderer->DrawMesh(box, glm::mat4(1.0f), red);
  // Runs at y = -1.2, below the box's lower edge at -0.5, so the two do not overlap.
  renderer->DrawLineStrip(std::vector<glm::vec3>{{-3, -1.2f, 0}, {3, -1.2f, 0}}, 0.1f, {1, 1, 0, 1});
  renderer->EndCamera();
  renderer->DrawQuad(Quad2D::Rect({10, 10}, {74, 74}, glm::vec4(1), tex));
  renderer->DrawQuad(Quad2D::Rect({240, 10}, {300, 40}, {0, 1, 0, 1}, glyph));
  Quad2D clipped = Quad2D::Rect({240, 180}, {310, 230}, {0, 0, 1, 1});
  // Cuts the 70 pixel wide quad at x = 270. The sample at 290 is inside the quad but outside the
  // clip, so the background must show there.
  clipped.clip = PixelRect{240, 180, 30, 50};
  renderer->DrawQuad(clipped);
  renderer->EndFrame();

  std::vector<uint8_t> rgba;
  glm::ivec2 size;
  ASSERT_TRUE(renderer->ReadPixels(rgba, size));
  ASSERT_EQ(size, screen);
  fs::path shot = ScratchDir() / "render_gl_scene.png";
  ASSERT_TRUE(WritePng(shot.string(), size.x, size.y, rgba));
  std::printf("screenshot: %s\n", shot.c_str());
  window->Swap();

  auto px = [&](int x, int y) { return At(rgba, size.x, size.y, x, y); };
  // The ambient 0.25 of full red is 0.25 * 255 = 63.75, hence 64. Light from the front would give
  // a far brighter red.
  ExpectColour(px(160, 120), {64, 0, 0}, "box front face, ambient only");
  ExpectColour(px(5, 200), {25, 25, 25}, "camera background");
  ExpectColour(px(26, 58), {255, 0, 0}, "quad top-left");
  ExpectColour(px(58, 58), {0, 255, 0}, "quad top-right");
  ExpectColour(px(26, 26), {0, 0, 255}, "quad bottom-left");
  ExpectColour(px(58, 26), {255, 255, 255}, "quad bottom-right");
  ExpectColour(px(255, 25), {0, 255, 0}, "glyph coverage tinted by the vertex colour");
  ExpectColour(px(285, 25), {25, 25, 25}, "glyph without coverage");
  ExpectColour(px(250, 200), {0, 0, 255}, "inside the clip");
  ExpectColour(px(290, 200), {25, 25, 25}, "outside the clip");
  // The line is 3D, so its pixel depends on the camera. Projecting a point on it avoids a fixed
  // position that would break if the default field of view changed.
  glm::vec3 onLine = cam.WorldToScreenPoint({0.8f, -1.2f, 0}, size);
  ExpectColour(px(int(onLine.x), int(onLine.y)), {255, 255, 0}, "line");
  EXPECT_EQ(px(0, 0).a, 255);
}

TEST_F(RenderGl, RenderTargetsKeepDepthReadBackAndShowTheRightWayUp) {
  RenderTarget rt = renderer->CreateRenderTarget(64, 64, {true, TextureFilter::Point});
  Mesh box = renderer->CreateMesh(MakeBox());
  ASSERT_TRUE(rt && box);

  renderer->BeginFrame({0, 0, 0, 1});
  CameraParams cam;
  cam.position = {0, 0, -3};
  cam.target = rt;
  cam.background = {0, 0, 1, 1};
  ASSERT_TRUE(renderer->BeginCamera(cam));
  Material green(ShaderKind::UnlitColor);
  green.color = {0, 1, 0, 1};
  Material hidden(ShaderKind::UnlitColor);
  hidden.color = {1, 0, 1, 1};
  renderer->DrawMesh(box, glm::mat4(1.0f), green);
  // Drawn later but further away: the depth buffer keeps it behind.
  renderer->DrawMesh(box, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 2)), hidden);
  renderer->EndCamera();
  // A second pass into the same target, covering rows 48 to 63 of 64. It draws nothing; its clear
  // alone must paint that strip red and leave the first pass's picture below it.
  CameraParams top = cam;
  top.viewport = {0, 0.75f, 1, 0.25f};
  top.background = {1, 0, 0, 1};
  ASSERT_TRUE(renderer->BeginCamera(top));
  renderer->EndCamera();
  // Queued after the target's passes have ended, so it goes to the screen and shows the finished
  // picture at twice its size.
  renderer->DrawQuad(Quad2D::Rect({0, 0}, {128, 128}, glm::vec4(1), renderer->TargetTexture(rt)));
  renderer->EndFrame();

  std::vector<uint8_t> target;
  ASSERT_TRUE(renderer->ReadTarget(rt, target));
  ASSERT_EQ(target.size(), 64u * 64u * 4u);
  ExpectColour(At(target, 64, 64, 32, 32), {0, 255, 0}, "target centre");
  ExpectColour(At(target, 64, 64, 2, 2), {0, 0, 255}, "target bottom corner");
  ExpectColour(At(target, 64, 64, 2, 60), {255, 0, 0}, "target top strip");

  std::vector<uint8_t> rgba;
  glm::ivec2 size;
  ASSERT_TRUE(renderer->ReadPixels(rgba, size));
  window->Swap();
  ExpectColour(At(rgba, size.x, size.y, 64, 64), {0, 255, 0}, "shown target centre");
  ExpectColour(At(rgba, size.x, size.y, 4, 4), {0, 0, 255}, "shown target bottom");
  // Screen pixel (4, 124) shows target pixel (2, 62), within the red strip. Were the target's
  // texture shown upside down, blue would be here and red at the bottom.
  ExpectColour(At(rgba, size.x, size.y, 4, 124), {255, 0, 0}, "shown target top");
  ExpectColour(At(rgba, size.x, size.y, 200, 200), {0, 0, 0}, "screen outside the quad");
}

TEST_F(RenderGl, TextureUpdatesLandWhereThePictureSaysAndQualityPicksMultisampling) {
  Texture tex = renderer->CreateTexture(4, 4, TextureFormat::RGBA8, std::vector<uint8_t>(64, 0),
                                        {TextureFilter::Point});
  // Paint the top-left 2x2 white: from the picture's top, as a glyph or a video frame comes.
  ASSERT_TRUE(renderer->UpdateTexture(tex, 0, 0, 2, 2, std::vector<uint8_t>(16, 255)));
  // Set before the frame begins, so the drawing and the read-back below also run with
  // multisampling on.
  renderer->SetQualityLevel(3);
  EXPECT_EQ(renderer->msaaSamples(), 4);
  renderer->BeginFrame({0, 0, 0, 1});
  // Each texel covers 20 pixels, so the white 2x2 corner should fill x 0 to 40 and y 40 to 80. The
  // other texels are zero and look black on the black clear.
  renderer->DrawQuad(Quad2D::Rect({0, 0}, {80, 80}, glm::vec4(1), tex));
  renderer->EndFrame();
  std::vector<uint8_t> rgba;
  glm::ivec2 size;
  ASSERT_TRUE(renderer->ReadPixels(rgba, size));
  window->Swap();
  ExpectColour(At(rgba, size.x, size.y, 10, 70), {255, 255, 255}, "updated corner, top-left");
  ExpectColour(At(rgba, size.x, size.y, 70, 70), {0, 0, 0}, "top-right untouched");
  ExpectColour(At(rgba, size.x, size.y, 10, 10), {0, 0, 0}, "bottom-left untouched");
  renderer->SetQualityLevel(0);
  EXPECT_EQ(renderer->msaaSamples(), 0);
}

// Depth of field: a fine checker far behind the focus comes out smoothed, a box at the focus keeps its
// colour and its edge.
TEST_F(RenderGl, DepthOfFieldBlursWhatIsFarFromTheFocusAndKeepsWhatIsAtIt) {
  std::vector<uint8_t> checker(64 * 64 * 4);
  // Neighbouring texels alternate between black and white, the strongest detail there is to lose.
  // Alpha stays at 255 so that black texels are opaque.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int c = 0; c < 4; ++c) checker[size_t((y * 64 + x) * 4 + c)] = ((x + y) % 2 || c == 3) ? 255 : 0;
  Texture fine = renderer->CreateTexture(64, 64, TextureFormat::RGBA8, checker, {TextureFilter::Point});
  // The last option gives the target a depth texture, which the pass needs to tell near from far.
  // The target blurred is made without one and is refused as a source at the end.
  RenderTarget source = renderer->CreateRenderTarget(128, 128, {true, TextureFilter::Linear, true});
  RenderTarget blurred = renderer->CreateRenderTarget(128, 128, {false, TextureFilter::Linear});
  Mesh quad = renderer->CreateMesh(MakePlane(1, 1, 1));
  Mesh box = renderer->CreateMesh(MakeBox());
  ASSERT_TRUE(fine && source && blurred && quad && box);

  renderer->BeginFrame({0, 0, 0, 1});
  CameraParams cam;
  cam.fieldOfView = 60;
  cam.nearClip = 0.5f;
  cam.farClip = 100;
  cam.target = source;
  ASSERT_TRUE(renderer->BeginCamera(cam));
  // The checker stands upright 20 away, filling the view, one texel to about one pixel.
  glm::mat4 wall = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 20)) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(25, 1, 25));
  Material picture(ShaderKind::UnlitTexture);
  picture.texture = fine;
  // MakePlane lies flat facing up, and the turn of -90 about x points its normal back at the
  // camera. At distance 20 a 60 degree view is about 23.1 high, so a wall 25 across reaches past
  // every edge.
  renderer->DrawMesh(quad, wall, picture);
  Material green(ShaderKind::UnlitColor);
  green.color = {0, 1, 0, 1};
  // Spans x from -2 to -1, left of the middle, which keeps the right half free for the contrast
  // measurement.
  renderer->DrawMesh(box, glm::translate(glm::mat4(1.0f), glm::vec3(-1.5f, 0, 4)), green);
  renderer->EndCamera();
  // Called inside the frame but after the camera pass has closed, when the source's colour and
  // depth are complete.
  ASSERT_TRUE(
      renderer->DrawDepthOfField(source, blurred, {0, 0, 128, 128}, {4.5f, 4.5f, 3.0f, 40.0f, 0.5f, 100}));
  renderer->EndFrame();
  EXPECT_EQ(renderer->frameStats().rejected, 0);

  std::vector<uint8_t> sharp, soft;
  ASSERT_TRUE(renderer->ReadTarget(source, sharp));
  ASSERT_TRUE(renderer->ReadTarget(blurred, soft));
  window->Swap();
  // Neighbouring pixels on the right half, where only the checker is.
  auto contrast = [&](const std::vector<uint8_t>& rgba) {
    // Mean difference in red between each pixel and the one to its right, over 50 rows and 30
    // columns. Red is enough because the checker is grey. x + 1 reaches 120 at most, inside the
    // 128 wide target.
    int sum = 0;
    for (int y = 40; y < 90; ++y)
      for (int x = 90; x < 120; ++x)
        sum += std::abs(At(rgba, 128, 128, x, y).r - At(rgba, 128, 128, x + 1, y).r);
    return sum / (50 * 30);
  };
  EXPECT_GT(contrast(sharp), 60) << "the checker is drawn fine";
  // Compared with the measured sharp contrast rather than a fixed number, so the limit follows
  // however strongly the checker was drawn.
  EXPECT_LT(contrast(soft), contrast(sharp) / 4) << "far from the focus it is blurred";
  // The box at the focus keeps its green inside and its edge against the checker.
  glm::vec3 centre = cam.WorldToScreenPoint({-1.5f, 0, 4}, {128, 128});
  ExpectColour(At(soft, 128, 128, int(centre.x), int(centre.y)), {0, 255, 0}, "the box at the focus");
  // Nothing drawn where the destination is not written: the pass left the source alone.
  ExpectColour(At(sharp, 128, 128, int(centre.x), int(centre.y)), {0, 255, 0}, "the source");
  // No pass into its own source, or from a target without a depth texture.
  renderer->BeginFrame({0, 0, 0, 1});
  // Runs in an open frame, as the pass that succeeded did, so that a missing frame is not what
  // causes the refusal.
  EXPECT_FALSE(renderer->DrawDepthOfField(source, source, {0, 0, 128, 128}, {}));
  EXPECT_FALSE(renderer->DrawDepthOfField(blurred, RenderTarget{}, {0, 0, 128, 128}, {}));
  renderer->EndFrame();
}

}  // namespace
}  // namespace engine
