// Scene files and templates: object trees in JSON, with references by id inside the file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/data/archive.h"
#include "engine/data/asset.h"
#include "engine/scene/world.h"

namespace engine {

// Creates the objects listed in `objects` (a JSON array of object trees) as roots of `scene`,
// or under `parent`; fields are read, then Awake and OnEnable run. Bad content throws
// ContentError naming `file`, the object and the field, and leaves nothing behind.
std::vector<Object*> LoadObjects(World& world, const Json& objects, Scene* scene, Object* parent,
                                 const std::string& file);

// Loads "scenes/<name>.json" from the current content source into a new scene.
Scene& LoadSceneFile(World& world, const std::string& name);
Scene& LoadSceneJson(World& world, const std::string& name, const Json& sceneJson, const std::string& file);

// Content checks: the objects of a scene file or a template are made and their fields read as a load
// would, without running any hook, and removed again. Bad content throws ContentError like a load.
void CheckObjects(World& world, std::span<const Json* const> trees, const std::string& file);
void CheckSceneJson(World& world, const Json& sceneJson, const std::string& file);
void CheckTemplate(World& world, const Template& t);

// A new copy of a template's tree under `parent` (or as a root of the active scene), named with "(Clone)".
Object* Instantiate(const Template& t, Transform* parent = nullptr);
// A copy of a live object tree; references inside the tree point into the copy.
Object* Instantiate(Object& original, Transform* parent = nullptr);

// The JSON of a live object tree, as a scene file holds it.
Json SaveObjectTree(Object& root);

}  // namespace engine
