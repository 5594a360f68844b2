/*
 * Lets a radio in the world take over the music of the shared RadioManager. Start settles the
 * source and the manager; PlayRadioHere puts this source in the manager and starts the current
 * track on request, and StopRadioHere stops the music and calls DefaultSource.
 */
#include "world/Radio3D.h"

#include "engine/scene/Scene.h"

using namespace engine;

void Radio3D::Reflect(TypeInfo<Radio3D>& type)
{
    type.Field("radioManager", &Radio3D::radioManager)
        .Field("source", &Radio3D::source)
        .Method("PlayRadioHere", &Radio3D::PlayRadioHere)
        .Method("StopRadioHere", &Radio3D::StopRadioHere);
}

void Radio3D::Start()
{
    if (!source)
    {
        AudioSource* own = GetComponent<AudioSource>();
        if (!own)
        {
            own = gameObject()->AddComponent<AudioSource>();
            own->playOnAwake = false;
        }
        source = own;
    }
    if (!radioManager)
        radioManager = FindObjectOfType<RadioManager>();
    // Without a manager the source keeps its settings and is not started.
    if (!radioManager)
        return;
    AudioSource* s = source.get();
    s->spatialBlend = 1.0f;
    s->rolloffMode = AudioRolloffMode::Logarithmic;
    s->minDistance = 0.5f;
    s->maxDistance = 1.0f;
    s->Play();
}

void Radio3D::PlayRadioHere()
{
    RadioManager* manager = radioManager.get();
    AudioSource* s = source.get();
    if (!manager || !s)
        return;
    // The old source has to stop before the swap below, after which the manager no longer refers
    // to it.
    if (AudioSource* current = manager->musicAudioSource.get())
        current->Stop();
    if (manager->startClip)
        s->PlayOneShot(manager->startClip);
    manager->musicAudioSource = s;
    manager->PlayMusic(manager->currentMusicIndex, 0.0f);
}

void Radio3D::StopRadioHere()
{
    RadioManager* manager = radioManager.get();
    if (!manager)
        return;
    // Stopped separately, since the manager may by now hold another source.
    if (AudioSource* s = source.get())
        s->Stop();
    manager->Stop();
    manager->DefaultSource();
}
