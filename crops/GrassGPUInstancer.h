#pragma once
#include <memory>
#include <vector>

#include "crops/GrassScatter.h"
#include "crops/GrassTrampleController.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

/// Decorative grass over the ground mesh: blades scattered once over its triangles at a density per square
/// metre (only where the ground is grass), kept in instance buffers and drawn every frame within `radius` of
/// the camera, bent where the trample mask says.
class GrassGPUInstancer : public engine::Behaviour
{
    ENGINE_COMPONENT(GrassGPUInstancer, engine::Behaviour)
  public:
    static inline engine::Ref<GrassGPUInstancer> Instance;
    static constexpr float kChunkSize = 50.0f; ///< metres; blades are drawn and culled a square at a time

    engine::Ref<GrassTrampleController> grassTrampleController;
    engine::Ref<engine::Renderer> targetMeshRenderer;
    std::shared_ptr<engine::Mesh> grassQuad;
    std::shared_ptr<engine::Material> grassMaterial;
    int grassPerSquareMeter = 2;
    float radius = 20.0f;
    engine::Vector3 grassScale = engine::Vector3::one();
    engine::Vector3 grassRotation;
    float heightOffset = 0.05f;
    int instanceCount = 0;

    static void Reflect(engine::TypeInfo<GrassGPUInstancer>& type);

    /// Builds the trample mask and the blades.
    void LoadStart();
    /// Drops the blades and builds them again.
    void ReloadGrass();
    /// Builds done since the scene started, for tests.
    int builds() const { return builds_; }
    /// Instance buffers drawn last frame.
    int chunksDrawn() const { return chunksDrawn_; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Chunk
    {
        std::shared_ptr<engine::InstanceBuffer> buffer;
        engine::Bounds bounds;
    };
    void Release();
    std::vector<Chunk> chunks_;
    int builds_ = 0;
    int chunksDrawn_ = 0;
};
