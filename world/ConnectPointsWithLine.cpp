/*
 * Copies the world positions of two transforms into the first two points of the object's line
 * renderer every frame, and leaves the line as it is while one of the three is absent.
 */
#include "world/ConnectPointsWithLine.h"

using namespace engine;

void ConnectPointsWithLine::Reflect(TypeInfo<ConnectPointsWithLine>& type)
{
    type.Field("startPoint", &ConnectPointsWithLine::startPoint).Field("endPoint", &ConnectPointsWithLine::endPoint);
}

void ConnectPointsWithLine::Start() { lineRenderer = GetComponent<LineRenderer>(); }

void ConnectPointsWithLine::Update()
{
    Transform* a = startPoint.get();
    Transform* b = endPoint.get();
    LineRenderer* line = lineRenderer.get();
    if (!a || !b || !line)
        return;
    // Only a shorter line is resized; points past the second are kept.
    if (line->positionCount() < 2)
        line->SetPositionCount(2);
    line->SetPosition(0, a->position());
    line->SetPosition(1, b->position());
}
