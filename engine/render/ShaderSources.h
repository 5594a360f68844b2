#pragma once

/// The shader files under engine/render/shaders, embedded at build time (EmbedShaders.cmake); each is a body
/// that the backend prefixes with its version line and defines.
namespace engine::shaders
{
extern const char* const kLitVert;
extern const char* const kLitFrag;
extern const char* const kDepthFrag;
extern const char* const kFullscreenVert;
extern const char* const kSkyFrag;
extern const char* const kPostFrag;
extern const char* const kCloudsFrag;
} // namespace engine::shaders
