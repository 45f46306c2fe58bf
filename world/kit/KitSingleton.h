// The interaction kit's plain singleton: one object of T, made on first access and never destroyed.
#pragma once

#include "engine/scene/singleton.h"

// Kept per world, so every world (and every test) has its own instance.
template <class T>
using KitSingleton = engine::Singleton<T>;
