/*
 * Turns the object each frame to the main camera's viewing direction, if there is such a camera.
 */
#include "world/LookAtCam.h"

#include "engine/render/Camera.h"

void LookAtCam::Update()
{
    if (engine::Camera* cam = engine::Camera::main())
        transform()->SetForward(cam->transform()->forward());
}
