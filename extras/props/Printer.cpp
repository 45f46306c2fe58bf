#include "extras/props/Printer.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"

void Printer::PrintPaper() {
  DropCurrentPaper();
  PushPaper();
}

void Printer::DropCurrentPaper() {
  engine::Rigidbody* paper = currentPaper.get();
  if (!paper) return;
  paper->AddForce(transform().forward() * dropForce);
  engine::Ref<engine::Object> sheet(&paper->object());
  // A dropped sheet is not dropped again by a later print that makes no new one.
  currentPaper = nullptr;
  engine::Report("printer", "dropped " + sheet->name);
  if (object().activeInHierarchy())
    StartRoutine(DestroyLater(sheet, lifeTime));
  else
    world().Destroy(sheet.get());
}

engine::Routine Printer::DestroyLater(engine::Ref<engine::Object> sheet, float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (engine::Object* o = sheet.get()) world().Destroy(o);
}

void Printer::PushPaper() {
  engine::Template* prefab = paperPrefab.get();
  if (!prefab) return;
  engine::Object* sheet = engine::Instantiate(*prefab, &transform());
  if (!sheet) return;
  engine::Transform& t = sheet->transform();
  t.SetLocalEulerAngles(spawnLocalEuler);
  t.localPosition = glm::vec3(0.0f);
  // A template that brings its own body keeps it; a second body on one object would fight the first.
  engine::Rigidbody* body = sheet->GetComponent<engine::Rigidbody>();
  if (!body) body = sheet->AddComponent<engine::Rigidbody>();
  body->AddForce(transform().forward() * printForce);
  currentPaper = engine::Ref<engine::Rigidbody>(body);
  engine::Report("printer", "printed " + sheet->name);
}

void Printer::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("paperPrefab", paperPrefab);
  a("printForce", printForce);
  a("dropForce", dropForce);
  a("lifeTime", lifeTime);
  a("spawnLocalEuler", spawnLocalEuler);
}
