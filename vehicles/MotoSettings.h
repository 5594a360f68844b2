#pragma once
#include "engine/content/RefCodec.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"

/// The motorcycle's engine: gears follow the speed, each spanning numOfGears m/s.
struct EngineSettings
{
    bool engineRuning = true; ///< cleared by an empty tank or spent oil; no propulsion without it
    int numOfGears = 5;
    float torque = 120.0f;                    ///< N·m on the rear wheel, also the power figure of the fuel use
    engine::AnimationCurve accelerationCurve; ///< push on the body (N) by how far into its gear it is
    float topSpeed = 25.0f;                   ///< m/s
    float reversingSpeed = 2.0f;              ///< m/s
    int currentGear = 0;                      ///< 0 during a gear change
    float gearRatio = 0.0f;                   ///< 0..1, how far into the current gear

    static void Reflect(engine::TypeInfo<EngineSettings>& type)
    {
        type.Field("engineRuning", &EngineSettings::engineRuning)
            .Field("numOfGears", &EngineSettings::numOfGears)
            .Field("torque", &EngineSettings::torque)
            .Field("accelerationCurve", &EngineSettings::accelerationCurve)
            .Field("topSpeed", &EngineSettings::topSpeed)
            .Field("reversingSpeed", &EngineSettings::reversingSpeed);
    }
};

/// Flight and stunts.
struct AirTimeSettings
{
    bool freestyle = false;
    float airTimeRotationSensitivity = 1.0f;
    float heightThreshold = 3.0f;
    float groundSnapSensitivity = 1.0f;

    static void Reflect(engine::TypeInfo<AirTimeSettings>& type)
    {
        type.Field("freestyle", &AirTimeSettings::freestyle)
            .Field("airTimeRotationSensitivity", &AirTimeSettings::airTimeRotationSensitivity)
            .Field("heightThreshold", &AirTimeSettings::heightThreshold)
            .Field("groundSnapSensitivity", &AirTimeSettings::groundSnapSensitivity);
    }
};

/// The wheels on their springs and what is drawn of them.
struct MotoGeometry
{
    engine::Ref<engine::WheelCollider> frontWheel;
    engine::Ref<engine::WheelCollider> secondFrontWheel; ///< may be absent
    engine::Ref<engine::WheelCollider> rearWheel;
    engine::Ref<engine::Transform> frontVisual;
    engine::Ref<engine::Transform> secondFrontVisual;
    engine::Ref<engine::Transform> rearVisual;
    engine::Ref<engine::Transform> handlebar;

    static void Reflect(engine::TypeInfo<MotoGeometry>& type)
    {
        type.Field("frontWheel", &MotoGeometry::frontWheel)
            .Field("secondFrontWheel", &MotoGeometry::secondFrontWheel)
            .Field("rearWheel", &MotoGeometry::rearWheel)
            .Field("frontVisual", &MotoGeometry::frontVisual)
            .Field("secondFrontVisual", &MotoGeometry::secondFrontVisual)
            .Field("rearVisual", &MotoGeometry::rearVisual)
            .Field("handlebar", &MotoGeometry::handlebar);
    }
};

/// Tyre grip as (static, dynamic) friction pairs.
struct WheelFrictionSettings
{
    engine::Vector2 front{1.0f, 1.0f};
    engine::Vector2 rear{1.0f, 1.0f};

    static void Reflect(engine::TypeInfo<WheelFrictionSettings>& type)
    {
        type.Field("front", &WheelFrictionSettings::front).Field("rear", &WheelFrictionSettings::rear);
    }
};
