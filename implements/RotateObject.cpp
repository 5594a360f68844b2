/*
 * Turns its object about its local axes each frame; 50 degrees a second over 0.02 s adds one
 * degree.
 */
#include "implements/RotateObject.h"

#include "engine/runtime/Time.h"

using namespace engine;

void RotateObject::Reflect(TypeInfo<RotateObject>& type)
{
    type.Field("rotationAxis", &RotateObject::rotationAxis).Field("rotationSpeed", &RotateObject::rotationSpeed);
}

void RotateObject::Update() { transform()->Rotate(rotationAxis * (rotationSpeed * Time::deltaTime), Space::Self); }
