/*
 * Enters each object in the current ObjectTable on construction and removes it on destruction.
 */
#include "engine/core/Object.h"

#include "engine/core/ObjectTable.h"

namespace engine {

Object::Object() : _id(ObjectTable::Current().Add(this)) {}
Object::~Object() { ObjectTable::Current().Remove(_id); }

}  // namespace engine
