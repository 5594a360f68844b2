/*
 * Keeps this object level with the main camera in x and z, moving on a repeating timer instead of
 * every frame.
 */
#include "core/FollowCameraMain.h"

using namespace engine;

void FollowCameraMain::Reflect(TypeInfo<FollowCameraMain>& type)
{
    type.Field("CameraMain", &FollowCameraMain::CameraMain)
        .Field("followInterval", &FollowCameraMain::followInterval)
        .Field("height", &FollowCameraMain::height)
        .Method("FollowCam", &FollowCameraMain::FollowCam);
}

void FollowCameraMain::Start() { InvokeRepeating("FollowCam", 5.0f, followInterval); }

void FollowCameraMain::FollowCam()
{
    // Looked up on each call, so a switched main camera is followed from the next one.
    Camera* main = Camera::main();
    if (CameraMain.get() != main)
        CameraMain = main;
    Camera* cam = CameraMain.get();
    if (!cam)
        return;
    Vector3 p = cam->transform()->position();
    // height is an absolute y, not an offset: camera (10, 7, 20) with height 50 gives (10, 50,
    // 20).
    transform()->SetPosition({p.x, static_cast<float>(height), p.z});
}
