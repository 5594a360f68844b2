#include "engine/render/GlBackend.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/render/Camera.h"
#include "engine/render/GpuRelease.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

// GLES 3.0 names the desktop headers may lack.
#ifndef GL_COMPARE_REF_TO_TEXTURE
#define GL_COMPARE_REF_TO_TEXTURE 0x884E
#endif

namespace engine
{
namespace detail
{
namespace
{
struct ReleaseQueue
{
    std::mutex mutex;
    bool on = false;
    std::vector<std::uint64_t> textures, meshes;
};
ReleaseQueue& releaseQueue()
{
    static ReleaseQueue q;
    return q;
}
} // namespace

void ReleaseGpuObject(GpuKind kind, std::uint64_t uid)
{
    ReleaseQueue& q = releaseQueue();
    std::lock_guard lock(q.mutex);
    if (q.on)
        (kind == GpuKind::Texture ? q.textures : q.meshes).push_back(uid);
}

std::vector<std::uint64_t> TakeReleasedGpuObjects(GpuKind kind)
{
    ReleaseQueue& q = releaseQueue();
    std::lock_guard lock(q.mutex);
    std::vector<std::uint64_t> out;
    std::swap(out, kind == GpuKind::Texture ? q.textures : q.meshes);
    return out;
}

void SetGpuTracking(bool on)
{
    ReleaseQueue& q = releaseQueue();
    std::lock_guard lock(q.mutex);
    q.on = on;
    if (!on)
    {
        q.textures.clear();
        q.meshes.clear();
    }
}
} // namespace detail

#define LAVOURA_GL_FUNCTIONS(X)                                                                                        \
    X(decltype(&::glGetString), GetString)                                                                             \
    X(decltype(&::glGetIntegerv), GetIntegerv)                                                                         \
    X(decltype(&::glGetError), GetError)                                                                               \
    X(decltype(&::glViewport), Viewport)                                                                               \
    X(decltype(&::glScissor), Scissor)                                                                                 \
    X(decltype(&::glEnable), Enable)                                                                                   \
    X(decltype(&::glDisable), Disable)                                                                                 \
    X(decltype(&::glClear), Clear)                                                                                     \
    X(decltype(&::glClearColor), ClearColor)                                                                           \
    X(decltype(&::glDepthFunc), DepthFunc)                                                                             \
    X(decltype(&::glDepthMask), DepthMask)                                                                             \
    X(decltype(&::glBlendFunc), BlendFunc)                                                                             \
    X(decltype(&::glCullFace), CullFace)                                                                               \
    X(decltype(&::glFrontFace), FrontFace)                                                                             \
    X(decltype(&::glPolygonOffset), PolygonOffset)                                                                     \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                               \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                                 \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                                                                     \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                                   \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                                                 \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                                 \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                       \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                       \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                               \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                                               \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                                           \
    X(decltype(&::glDrawArrays), DrawArrays)                                                                           \
    X(decltype(&::glGenTextures), GenTextures)                                                                         \
    X(decltype(&::glDeleteTextures), DeleteTextures)                                                                   \
    X(decltype(&::glBindTexture), BindTexture)                                                                         \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                           \
    X(decltype(&::glTexImage2D), TexImage2D)                                                                           \
    X(decltype(&::glTexParameteri), TexParameteri)                                                                     \
    X(decltype(&::glPixelStorei), PixelStorei)                                                                         \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                       \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                             \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                                     \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                               \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                                     \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)                                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                                       \
    X(decltype(&::glReadPixels), ReadPixels)                                                                           \
    X(decltype(&::glReadBuffer), ReadBuffer)

struct GlFunctions
{
#define LAVOURA_GL_DECLARE(type, name) type name = nullptr;
    LAVOURA_GL_FUNCTIONS(LAVOURA_GL_DECLARE)
#undef LAVOURA_GL_DECLARE
    bool Load()
    {
        bool ok = true;
#define LAVOURA_GL_LOAD(type, name)                                                                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                                  \
    if (!name)                                                                                                         \
    {                                                                                                                  \
        Log::Error("OpenGL function gl" #name " is missing");                                                          \
        ok = false;                                                                                                    \
    }
        LAVOURA_GL_FUNCTIONS(LAVOURA_GL_LOAD)
#undef LAVOURA_GL_LOAD
        return ok;
    }
};

namespace
{
// Attribute slots shared by every program.
enum Attr : unsigned
{
    kPos = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel = 4, // 4..7
    kPosScale = 8,
    kRotation = 9
};
constexpr int kMaxLamps = 4;
constexpr int kShadowUnit = 7;

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef PROCEDURAL
layout(location = 8) in vec4 aPosScale;
layout(location = 9) in vec4 aRot;
#else
layout(location = 4) in mat4 aModel;
#endif
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
uniform vec4 _MainTex_ST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
vec3 Rotate(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
void main()
{
#ifdef PROCEDURAL
    float s = aPosScale.w == 0.0 ? 1.0 : aPosScale.w;
    vec3 world = aPosScale.xyz + Rotate(aRot, aPos * s);
    vec3 n = Rotate(aRot, aNormal);
#else
    vec3 world = (aModel * vec4(aPos, 1.0)).xyz;
    vec3 n = mat3(aModel) * aNormal;
#endif
    vWorld = world;
    vNormal = n;
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    vShadow = uShadowViewProj * vec4(world, 1.0);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform vec4 _EmissionColor;
uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform float uAmbFlat;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform int uLampCount;
uniform vec4 uLampPos[4];
uniform vec4 uLampColor[4];
uniform vec4 uLampSpot[4];
uniform float uUnlit;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
uniform float uReflectionIntensity;
#ifdef TERRAIN
uniform sampler2D _SplatMap;
uniform vec4 _GrassColor;
uniform float _PuddleIntensity;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p)
{
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}
// One texel of the ground-type map: its colour names the ground; out come the albedo and how much water it holds.
vec4 Ground(ivec2 texel, ivec2 size)
{
    vec3 code = texelFetch(_SplatMap, clamp(texel, ivec2(0), size - 1), 0).rgb;
    vec3 grass = _GrassColor.a > 0.0 ? _GrassColor.rgb : vec3(0.46, 0.6, 0.3);
    const vec3 codes[12] = vec3[12](vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), vec3(0.0, 0.0, 1.0), vec3(1.0, 1.0, 0.0),
                                    vec3(0.0, 1.0, 1.0), vec3(1.0, 0.0, 1.0), vec3(1.0, 0.5, 0.0), vec3(0.5, 0.0, 1.0),
                                    vec3(0.0, 0.5, 1.0), vec3(0.0, 1.0, 0.5), vec3(1.0, 1.0, 1.0), vec3(0.5, 0.5, 0.5));
    vec4 looks[12] = vec4[12](vec4(grass * 0.62, 0.1), vec4(grass * 0.5, 0.1), vec4(0.36, 0.25, 0.16, 0.5),
                              vec4(0.27, 0.19, 0.12, 0.5), vec4(0.31, 0.21, 0.13, 0.5), vec4(0.58, 0.57, 0.54, 1.0),
                              vec4(0.22, 0.16, 0.1, 1.0), vec4(0.52, 0.44, 0.28, 0.4), vec4(0.42, 0.45, 0.36, 0.2),
                              vec4(0.5, 0.49, 0.47, 1.0), vec4(0.5, 0.41, 0.3, 0.9), vec4(0.2, 0.2, 0.21, 1.0));
    int best = 0;
    float bestDist = 10.0;
    for (int i = 0; i < 12; ++i)
    {
        vec3 d = code - codes[i];
        float dist = dot(d, d);
        if (dist < bestDist)
        {
            bestDist = dist;
            best = i;
        }
    }
    return bestDist < 0.02 ? looks[best] : looks[0];
}
// The ground under this fragment, blended between texels by hand: blending the codes would name other grounds.
vec4 GroundBlend(vec2 uv)
{
    ivec2 size = textureSize(_SplatMap, 0);
    vec2 st = uv * vec2(size) - 0.5;
    ivec2 i = ivec2(floor(st));
    vec2 f = smoothstep(0.2, 0.8, fract(st));
    vec4 a = mix(Ground(i, size), Ground(i + ivec2(1, 0), size), f.x);
    vec4 b = mix(Ground(i + ivec2(0, 1), size), Ground(i + ivec2(1, 1), size), f.x);
    return mix(a, b, f.y);
}
#endif
float Shadow(vec3 n)
{
    if (uShadowOn < 0.5)
        return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - clamp(dot(n, uToLight), 0.0, 1.0));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel * 0.75, p.z - bias));
    return mix(1.0, lit * 0.25, uShadowStrength);
}
void main()
{
    vec4 albedo = _Color * vColor * texture(_MainTex, vUv);
    float gloss = _Glossiness;
#ifdef TERRAIN
    vec4 ground = GroundBlend(vUv);
    float grain = Noise(vWorld.xz * 0.7) * 0.6 + Noise(vWorld.xz * 0.09) * 0.4;
    albedo.rgb = _Color.rgb * ground.rgb * (0.82 + 0.36 * grain);
    // Rain wets what holds water; puddles gather in the low spots of roads and the yard.
    float wet = clamp(_PuddleIntensity, 0.0, 1.0) * ground.a;
    float patches = Noise(vWorld.xz * 0.22) * 0.7 + Noise(vWorld.xz * 0.05) * 0.3;
    float puddle = smoothstep(1.0 - wet * 0.85, 1.04 - wet * 0.85, patches) * step(0.001, wet);
    albedo.rgb *= mix(1.0 - 0.35 * wet, 0.35, puddle);
    gloss = mix(mix(_Glossiness, 0.45, wet), 0.97, puddle);
#endif
    vec3 color;
    if (uUnlit > 0.5)
        color = albedo.rgb;
    else
    {
        vec3 n = normalize(vNormal);
        vec3 toCam = normalize(uCameraPos - vWorld);
        vec3 amb = uAmbSky;
        if (uAmbFlat < 0.5)
            amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
        float ndl = max(dot(n, uToLight), 0.0);
        vec3 h = normalize(uToLight + toCam);
        float spec = pow(max(dot(n, h), 0.0), 8.0 + gloss * 120.0) * gloss * 0.6 * step(0.0001, ndl);
        vec3 direct = uLightColor * (ndl * albedo.rgb + vec3(spec)) * Shadow(n);
        for (int i = 0; i < 4; ++i)
        {
            if (i >= uLampCount)
                break;
            vec3 d = uLampPos[i].xyz - vWorld;
            float dist = length(d);
            vec3 l = d / max(dist, 1e-4);
            float fall = clamp(1.0 - dist / uLampPos[i].w, 0.0, 1.0);
            fall *= fall;
            if (uLampSpot[i].w > -1.5)
                fall *= smoothstep(uLampSpot[i].w, mix(uLampSpot[i].w, 1.0, 0.2), dot(-l, uLampSpot[i].xyz));
            direct += uLampColor[i].rgb * albedo.rgb * max(dot(n, l), 0.0) * fall;
        }
        // The surroundings seen in the surface: the ambient gradient along the mirrored view, scaled by the
        // scene's reflection intensity.
        vec3 r = reflect(-toCam, n);
        vec3 env = r.y >= 0.0 ? mix(uAmbEquator, uAmbSky, r.y) : mix(uAmbEquator, uAmbGround, -r.y);
        float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, toCam), 0.0), 5.0);
        vec3 reflection = env * 1.3 * fresnel * gloss * uReflectionIntensity;
        color = albedo.rgb * amb + direct + reflection + _EmissionColor.rgb;
    }
    float dist = length(uCameraPos - vWorld);
    float fog = 0.0;
    if (uFog.x > 0.5 && uFog.x < 1.5)
        fog = uFog.z > uFog.y ? clamp((dist - uFog.y) / (uFog.z - uFog.y), 0.0, 1.0) : step(uFog.z, dist);
    else if (uFog.x > 1.5 && uFog.x < 2.5)
        fog = 1.0 - exp(-uFog.w * dist);
    else if (uFog.x > 2.5)
        fog = 1.0 - exp(-(uFog.w * dist) * (uFog.w * dist));
    fragColor = vec4(mix(color, uFogColor, fog), albedo.a);
}
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* kFullscreenVertex = R"(
out vec2 vNdc;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec4 _SkyTint;
uniform vec4 _GroundColor;
uniform float _AtmosphereThickness;
uniform float _Exposure;
uniform float _SunSize;
uniform float uDaylight;
void main()
{
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float thickness = max(_AtmosphereThickness, 0.05);
    vec3 tint = _SkyTint.rgb * 2.0;
    vec3 zenith = vec3(0.16, 0.38, 0.80) * tint / sqrt(thickness);
    vec3 horizon = mix(vec3(0.72, 0.84, 0.96), vec3(0.95, 0.78, 0.60), clamp((thickness - 1.0) * 0.5, 0.0, 1.0));
    float up = max(dir.y, 0.0);
    vec3 sky = mix(horizon, zenith, pow(up, 0.45 / thickness));
    vec3 ground = mix(horizon, _GroundColor.rgb, clamp(-dir.y * 6.0, 0.0, 1.0));
    vec3 color = dir.y >= 0.0 ? sky : ground;
    // A dim sun darkens the sky toward a night blue.
    color = mix(vec3(0.015, 0.02, 0.05), color, uDaylight);
    float s = max(dot(dir, uToSun), 0.0);
    float radius = max(_SunSize, 0.001) * 0.5;
    color += uSunColor * (smoothstep(cos(radius), cos(radius * 0.8), s) * 4.0 + pow(s, 200.0) * 0.35);
    fragColor = vec4(color * (_Exposure / 1.3), 1.0);
}
)";

const char* kPostFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uScene;
uniform float uPost;
void main()
{
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = texture(uScene, uv).rgb;
    if (uPost > 0.5)
    {
        vec3 x = c * 1.1;
        c = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
        float grey = dot(c, vec3(0.299, 0.587, 0.114));
        c = mix(vec3(grey), c, 1.12);
        c *= 1.0 - 0.25 * dot(vNdc * 0.7, vNdc * 0.7);
    }
    fragColor = vec4(c, 1.0);
}
)";

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
} // namespace

struct GlBackend::Program
{
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
    std::vector<std::pair<std::string, int>> samplers; // name, unit
    int Loc(const std::string& name) const
    {
        auto it = uniforms.find(name);
        return it == uniforms.end() ? -1 : it->second;
    }
};

struct GlBackend::GpuMesh
{
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::vector<std::pair<std::size_t, int>> subMeshes; // byte offset, index count
    bool hasNormals = false, hasColors = false, hasUv = false;
};

struct GlBackend::GpuTexture
{
    unsigned id = 0;
    std::uint64_t version = 0;
};

struct GlBackend::Target
{
    unsigned fbo = 0, color = 0, colorRb = 0, depthRb = 0, depthTex = 0;
    int width = 0, height = 0, samples = 0;
};

std::unique_ptr<GlBackend> GlBackend::Create(bool gles)
{
    std::unique_ptr<GlBackend> b(new GlBackend());
    if (!b->Init(gles))
        return nullptr;
    return b;
}

GlBackend::~GlBackend()
{
    if (!gl_)
        return;
    for (auto& [uid, m] : meshes_)
    {
        gl_->DeleteVertexArrays(1, &m->vao);
        gl_->DeleteBuffers(1, &m->vbo);
        gl_->DeleteBuffers(1, &m->ibo);
    }
    for (auto& [uid, t] : textures_)
        gl_->DeleteTextures(1, &t->id);
    for (auto& [uid, buf] : instanceBuffers_)
        gl_->DeleteBuffers(1, &buf.first);
    for (Target* t : {scene_.get(), resolved_.get(), present_.get(), shadow_.get(), cameraTarget_.get()})
        if (t)
            ReleaseTarget(*t);
    for (Program* p : {lit_.get(), litProcedural_.get(), litTerrain_.get(), depth_.get(), depthProcedural_.get(),
                       sky_.get(), post_.get()})
        if (p)
            gl_->DeleteProgram(p->id);
    gl_->DeleteBuffers(1, &instanceVbo_);
    gl_->DeleteVertexArrays(1, &emptyVao_);
    detail::SetGpuTracking(false);
}

bool GlBackend::Init(bool gles)
{
    gles_ = gles;
    gl_ = std::make_unique<GlFunctions>();
    if (!gl_->Load())
        return false;
    Log::Info(std::string("OpenGL: ") + reinterpret_cast<const char*>(gl_->GetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(gl_->GetString(GL_RENDERER)));

    std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    auto compile = [&](const std::string& defines, const char* vs, const char* fs, const char* what)
    {
        auto prog = std::make_unique<Program>();
        unsigned shaders[2] = {gl_->CreateShader(GL_VERTEX_SHADER), gl_->CreateShader(GL_FRAGMENT_SHADER)};
        const char* bodies[2] = {vs, fs};
        bool ok = true;
        for (int i = 0; i < 2; ++i)
        {
            std::string src = header + defines + bodies[i];
            const char* p = src.c_str();
            gl_->ShaderSource(shaders[i], 1, &p, nullptr);
            gl_->CompileShader(shaders[i]);
            int status = 0;
            gl_->GetShaderiv(shaders[i], GL_COMPILE_STATUS, &status);
            if (!status)
            {
                char log[2048] = {};
                gl_->GetShaderInfoLog(shaders[i], sizeof log, nullptr, log);
                Log::Error(std::string("Shader '") + what + "' does not compile: " + log);
                ok = false;
            }
        }
        prog->id = gl_->CreateProgram();
        gl_->AttachShader(prog->id, shaders[0]);
        gl_->AttachShader(prog->id, shaders[1]);
        gl_->LinkProgram(prog->id);
        gl_->DeleteShader(shaders[0]);
        gl_->DeleteShader(shaders[1]);
        int linked = 0;
        gl_->GetProgramiv(prog->id, GL_LINK_STATUS, &linked);
        if (!ok || !linked)
        {
            char log[2048] = {};
            gl_->GetProgramInfoLog(prog->id, sizeof log, nullptr, log);
            Log::Error(std::string("Shader '") + what + "' does not link: " + log);
            return std::unique_ptr<Program>();
        }
        int count = 0;
        gl_->GetProgramiv(prog->id, GL_ACTIVE_UNIFORMS, &count);
        gl_->UseProgram(prog->id);
        int unit = 0;
        for (int i = 0; i < count; ++i)
        {
            char name[128] = {};
            int size = 0;
            unsigned type = 0;
            gl_->GetActiveUniform(prog->id, static_cast<unsigned>(i), sizeof name, nullptr, &size, &type, name);
            std::string n = name;
            if (auto b = n.find('['); b != std::string::npos)
                n = n.substr(0, b);
            int loc = gl_->GetUniformLocation(prog->id, name);
            prog->uniforms[n] = loc;
            if (type == GL_SAMPLER_2D_SHADOW)
                gl_->Uniform1i(loc, kShadowUnit);
            else if (type == GL_SAMPLER_2D)
            {
                prog->samplers.emplace_back(n, unit);
                gl_->Uniform1i(loc, unit++);
            }
        }
        return prog;
    };
    lit_ = compile("", kLitVertex, kLitFragment, "lit");
    litProcedural_ = compile("#define PROCEDURAL\n", kLitVertex, kLitFragment, "lit procedural");
    litTerrain_ = compile("#define TERRAIN\n", kLitVertex, kLitFragment, "lit terrain");
    depth_ = compile("", kLitVertex, kDepthFragment, "depth");
    depthProcedural_ = compile("#define PROCEDURAL\n", kLitVertex, kDepthFragment, "depth procedural");
    sky_ = compile("", kFullscreenVertex, kSkyFragment, "sky");
    post_ = compile("", kFullscreenVertex, kPostFragment, "post");
    if (!lit_ || !litProcedural_ || !litTerrain_ || !depth_ || !depthProcedural_ || !sky_ || !post_)
        return false;
    gl_->GenBuffers(1, &instanceVbo_);
    gl_->GenVertexArrays(1, &emptyVao_);
    gl_->GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    scene_ = std::make_unique<Target>();
    resolved_ = std::make_unique<Target>();
    present_ = std::make_unique<Target>();
    shadow_ = std::make_unique<Target>();
    cameraTarget_ = std::make_unique<Target>();
    detail::SetGpuTracking(true);
    return gl_->GetError() == GL_NO_ERROR || true;
}

void GlBackend::ReleaseTarget(Target& t)
{
    if (t.fbo)
        gl_->DeleteFramebuffers(1, &t.fbo);
    if (t.color)
        gl_->DeleteTextures(1, &t.color);
    if (t.depthTex)
        gl_->DeleteTextures(1, &t.depthTex);
    if (t.colorRb)
        gl_->DeleteRenderbuffers(1, &t.colorRb);
    if (t.depthRb)
        gl_->DeleteRenderbuffers(1, &t.depthRb);
    t = Target{};
}

void GlBackend::EnsureTarget(Target& t, int w, int h, int samples, bool depthTexture)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (t.fbo && t.width == w && t.height == h && t.samples == samples)
        return;
    ReleaseTarget(t);
    t.width = w;
    t.height = h;
    t.samples = samples;
    gl_->GenFramebuffers(1, &t.fbo);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (depthTexture)
    {
        gl_->GenTextures(1, &t.depthTex);
        gl_->BindTexture(GL_TEXTURE_2D, t.depthTex);
        gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl_->FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depthTex, 0);
        // A colour target keeps GLES and picky drivers happy; the pass writes only depth.
    }
    if (samples > 1)
    {
        gl_->GenRenderbuffers(1, &t.colorRb);
        gl_->BindRenderbuffer(GL_RENDERBUFFER, t.colorRb);
        gl_->RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorRb);
    }
    else
    {
        gl_->GenTextures(1, &t.color);
        gl_->BindTexture(GL_TEXTURE_2D, t.color);
        gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    if (!depthTexture)
    {
        gl_->GenRenderbuffers(1, &t.depthRb);
        gl_->BindRenderbuffer(GL_RENDERBUFFER, t.depthRb);
        gl_->RenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w, h);
        gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depthRb);
    }
    if (gl_->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
}

void GlBackend::DrainReleased()
{
    for (std::uint64_t uid : detail::TakeReleasedGpuObjects(detail::GpuKind::Mesh))
        if (auto it = meshes_.find(uid); it != meshes_.end())
        {
            gl_->DeleteVertexArrays(1, &it->second->vao);
            gl_->DeleteBuffers(1, &it->second->vbo);
            gl_->DeleteBuffers(1, &it->second->ibo);
            meshes_.erase(it);
        }
    for (std::uint64_t uid : detail::TakeReleasedGpuObjects(detail::GpuKind::Texture))
        if (auto it = textures_.find(uid); it != textures_.end())
        {
            gl_->DeleteTextures(1, &it->second->id);
            textures_.erase(it);
        }
}

void GlBackend::BeginFrame(int windowWidth, int windowHeight)
{
    DrainReleased();
    QualitySettings::Sanitize();
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    sceneWidth_ = std::max(1, static_cast<int>(std::lround(windowWidth_ * QualitySettings::renderScale)));
    sceneHeight_ = std::max(1, static_cast<int>(std::lround(windowHeight_ * QualitySettings::renderScale)));
    int samples = std::min(QualitySettings::antiAliasing, maxSamples_);
    EnsureTarget(*scene_, sceneWidth_, sceneHeight_, samples > 1 ? samples : 0, false);
    EnsureTarget(*resolved_, sceneWidth_, sceneHeight_, 0, false);
    EnsureTarget(*present_, windowWidth_, windowHeight_, 0, false);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, scene_->fbo);
    gl_->Viewport(0, 0, sceneWidth_, sceneHeight_);
    gl_->ClearColor(0, 0, 0, 1);
    gl_->DepthMask(GL_TRUE);
    gl_->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GlBackend::GpuMesh* GlBackend::Upload(const Mesh& mesh)
{
    auto& slot = meshes_[mesh.uid()];
    if (!slot)
    {
        slot = std::make_unique<GpuMesh>();
        gl_->GenVertexArrays(1, &slot->vao);
        gl_->GenBuffers(1, &slot->vbo);
        gl_->GenBuffers(1, &slot->ibo);
    }
    GpuMesh& g = *slot;
    gl_->BindVertexArray(g.vao);
    if (g.version == mesh.version())
        return &g;
    g.version = mesh.version();
    const auto& v = mesh.vertices();
    g.hasNormals = mesh.normals().size() == v.size();
    g.hasUv = mesh.uv().size() == v.size();
    g.hasColors = mesh.colors().size() == v.size();
    std::vector<float> data(v.size() * 12);
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        float* d = &data[i * 12];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
        Vector3 n = g.hasNormals ? mesh.normals()[i] : Vector3::up();
        d[3] = n.x, d[4] = n.y, d[5] = n.z;
        Vector2 t = g.hasUv ? mesh.uv()[i] : Vector2::zero();
        d[6] = t.x, d[7] = t.y;
        Color c = g.hasColors ? mesh.colors()[i] : Color::white();
        d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
    }
    gl_->BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                    mesh.dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    gl_->EnableVertexAttribArray(kPos);
    gl_->VertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl_->EnableVertexAttribArray(kNormal);
    gl_->VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl_->EnableVertexAttribArray(kUv);
    gl_->VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    gl_->EnableVertexAttribArray(kColor);
    gl_->VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    std::vector<std::uint32_t> indices;
    g.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s)
    {
        const auto& tris = mesh.GetTriangles(s);
        g.subMeshes.emplace_back(indices.size() * sizeof(std::uint32_t), static_cast<int>(tris.size()));
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.data(), mesh.dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return &g;
}

unsigned GlBackend::Bind(const Texture& tex)
{
    auto& slot = textures_[tex.uid()];
    if (!slot)
    {
        slot = std::make_unique<GpuTexture>();
        gl_->GenTextures(1, &slot->id);
    }
    gl_->BindTexture(GL_TEXTURE_2D, slot->id);
    if (slot->version != tex.version())
    {
        slot->version = tex.version();
        gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const void* px = tex.GetRawTextureData().empty() ? nullptr : tex.GetRawTextureData().data();
        switch (tex.format())
        {
        case TextureFormat::RGBA32:
            gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
            break;
        case TextureFormat::RGB24:
            gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, tex.width(), tex.height(), 0, GL_RGB, GL_UNSIGNED_BYTE, px);
            break;
        case TextureFormat::RGBAFloat:
            gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, tex.width(), tex.height(), 0, GL_RGBA, GL_FLOAT, px);
            break;
        }
        bool point = tex.filterMode == FilterMode::Point || tex.format() == TextureFormat::RGBAFloat;
        bool mips = tex.filterMode == FilterMode::Trilinear && tex.format() != TextureFormat::RGBAFloat;
        if (mips)
            gl_->GenerateMipmap(GL_TEXTURE_2D);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                           point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        GLint wrap = tex.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return slot->id;
}

void GlBackend::SetMaterial(Program& p, const Material& m, const MaterialPropertyBlock* block)
{
    // Per-draw block, then the material, then the globals: a material's own value wins over a global.
    for (const auto& [name, loc] : p.uniforms)
    {
        if (name.rfind("u", 0) == 0 && name.size() > 1 && std::isupper(static_cast<unsigned char>(name[1])))
            continue; // backend uniforms
        if (block)
        {
            if (auto it = block->colors.find(name); it != block->colors.end())
            {
                gl_->Uniform4fv(loc, 1, &it->second.r);
                continue;
            }
            if (auto it = block->vectors.find(name); it != block->vectors.end())
            {
                gl_->Uniform4fv(loc, 1, &it->second.x);
                continue;
            }
            if (auto it = block->floats.find(name); it != block->floats.end())
            {
                gl_->Uniform1f(loc, it->second);
                continue;
            }
        }
        if (m.HasColor(name))
        {
            Color c = m.GetColor(name);
            gl_->Uniform4fv(loc, 1, &c.r);
        }
        else if (m.HasVector(name))
        {
            Vector4 v = m.GetVector(name);
            gl_->Uniform4fv(loc, 1, &v.x);
        }
        else if (m.HasFloat(name) || m.HasInt(name))
            gl_->Uniform1f(loc, m.GetFloat(name));
        else if (Shader::HasGlobal(name))
        {
            Vector4 v = Shader::GetGlobalVector(name);
            Color c = Shader::GetGlobalColor(name);
            if (c != Color::clear())
                gl_->Uniform4fv(loc, 1, &c.r);
            else if (v != Vector4())
                gl_->Uniform4fv(loc, 1, &v.x);
            else
                gl_->Uniform1f(loc, Shader::GetGlobalFloat(name));
        }
        else if (name.size() > 3 && name.compare(name.size() - 3, 3, "_ST") == 0)
        {
            const float st[4] = {1, 1, 0, 0};
            gl_->Uniform4fv(loc, 1, st);
        }
    }
    for (const auto& [name, unit] : p.samplers)
    {
        gl_->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        std::shared_ptr<Texture> t = m.GetTexture(name);
        if (!t)
            t = Shader::GetGlobalTexture(name);
        Bind(t ? *t : *Texture2D::whiteTexture());
    }
    gl_->ActiveTexture(GL_TEXTURE0);
}

void GlBackend::DrawShadowMap(const Camera& camera, const DrawList& list)
{
    shadowsThisCamera_ = false;
    Light* sun = Light::main();
    if (!sun || !QualitySettings::shadows || sun->shadows == LightShadows::None || sun->shadowStrength <= 0.0f)
        return;
    int size = QualitySettings::shadowResolution;
    EnsureTarget(*shadow_, size, size, 0, true);
    // An orthographic box around the near part of the view, seen from the sun.
    float dist = std::min(QualitySettings::shadowDistance, camera.farClipPlane);
    Vector3 centre = camera.transform()->position() + camera.transform()->forward() * (dist * 0.5f);
    float radius = dist * 0.6f;
    Vector3 dir = sun->transform()->forward();
    Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Snap the centre to shadow texels so the edges do not crawl as the camera moves.
    float texel = 2.0f * radius / static_cast<float>(size);
    Vector3 lc = Quaternion::Inverse(rot) * centre;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    centre = rot * lc;
    Vector3 eye = centre - dir * (radius * 3.0f);
    shadowViewProj_ =
        Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f) * Matrix4x4::View(eye, rot);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, shadow_->fbo);
    gl_->Viewport(0, 0, size, size);
    gl_->DepthMask(GL_TRUE);
    gl_->Clear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    gl_->Enable(GL_POLYGON_OFFSET_FILL);
    gl_->PolygonOffset(1.5f, 3.0f);
    DrawBatches(list, shadowViewProj_, nullptr, true);
    gl_->Disable(GL_POLYGON_OFFSET_FILL);
    shadowsThisCamera_ = true;
    shadowStrength_ = Mathf::Clamp01(sun->shadowStrength);
}

void GlBackend::DrawSky(const Camera& camera)
{
    const Material& m = *RenderSettings::EffectiveSkybox();
    Program& p = *sky_;
    gl_->UseProgram(p.id);
    Matrix4x4 inv = (camera.projectionMatrix() * camera.worldToCameraMatrix()).inverse();
    gl_->UniformMatrix4fv(p.Loc("uInvViewProj"), 1, GL_FALSE, inv.m);
    Light* sun = Light::main();
    Vector3 toSun = sun ? -sun->transform()->forward() : Vector3(0.3f, 0.8f, 0.5f).normalized();
    Color sunColor = sun ? sun->color * Mathf::Min(sun->intensity, 1.5f) : Color::white();
    gl_->Uniform3fv(p.Loc("uToSun"), 1, &toSun.x);
    gl_->Uniform3fv(p.Loc("uSunColor"), 1, &sunColor.r);
    float daylight = sun && sun->enabled() ? Mathf::Clamp01(sun->intensity) : (sun ? 0.0f : 1.0f);
    gl_->Uniform1f(p.Loc("uDaylight"), daylight);
    SetMaterial(p, m, nullptr);
    gl_->Disable(GL_DEPTH_TEST);
    gl_->DepthMask(GL_FALSE);
    gl_->Disable(GL_CULL_FACE);
    gl_->BindVertexArray(emptyVao_);
    gl_->DrawArrays(GL_TRIANGLES, 0, 3);
    gl_->DepthMask(GL_TRUE);
}

void GlBackend::DrawCamera(const Camera& camera, const DrawList& list)
{
    DrawShadowMap(camera, list);
    Target* target = scene_.get();
    int tw = sceneWidth_, th = sceneHeight_;
    const auto& rt = camera.targetTexture;
    if (rt)
    {
        EnsureTarget(*cameraTarget_, rt->width(), rt->height(), 0, false);
        target = cameraTarget_.get();
        tw = rt->width();
        th = rt->height();
    }
    gl_->BindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    int vx = static_cast<int>(camera.rect.x * tw), vy = static_cast<int>(camera.rect.y * th);
    int vw = std::max(1, static_cast<int>(camera.rect.width * tw)),
        vh = std::max(1, static_cast<int>(camera.rect.height * th));
    gl_->Viewport(vx, vy, vw, vh);
    gl_->Enable(GL_SCISSOR_TEST);
    gl_->Scissor(vx, vy, vw, vh);
    gl_->DepthMask(GL_TRUE);
    switch (camera.clearFlags)
    {
    case CameraClearFlags::Skybox:
        gl_->Clear(GL_DEPTH_BUFFER_BIT);
        DrawSky(camera);
        break;
    case CameraClearFlags::SolidColor:
        gl_->ClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                        camera.backgroundColor.a);
        gl_->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        gl_->Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    DrawBatches(list, viewProj, &camera, false);
    gl_->Disable(GL_SCISSOR_TEST);
    if (rt)
    {
        // The CPU image stays the truth: read the picture back into the target texture.
        gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, target->fbo);
        gl_->PixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> px(static_cast<std::size_t>(tw) * th * 4);
        gl_->ReadPixels(0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        std::vector<Rgba8> colors(px.size() / 4);
        std::memcpy(colors.data(), px.data(), px.size());
        rt->SetPixels32(colors);
        rt->MarkUpdated();
    }
}

void GlBackend::DrawBatches(const DrawList& list, const Matrix4x4& viewProj, const Camera* camera, bool shadowPass)
{
    gl_->Enable(GL_DEPTH_TEST);
    gl_->DepthFunc(GL_LEQUAL);
    gl_->Enable(GL_CULL_FACE);
    gl_->CullFace(GL_BACK);
    gl_->FrontFace(GL_CW); // our meshes wind clockwise seen from the front
    gl_->Disable(GL_BLEND);

    Vector3 camPos = camera ? camera->transform()->position() : Vector3::zero();
    Light* sun = Light::main();
    Vector3 toLight = sun ? -sun->transform()->forward() : Vector3::up();
    Color lightColor = sun ? sun->color * sun->intensity : Color::black();
    Color sky = RenderSettings::ambientSkyColor * RenderSettings::ambientIntensity;
    Color eq = RenderSettings::ambientEquatorColor * RenderSettings::ambientIntensity;
    Color ground = RenderSettings::ambientGroundColor * RenderSettings::ambientIntensity;
    float fog[4] = {RenderSettings::fog ? static_cast<float>(static_cast<int>(RenderSettings::fogMode) + 1) : 0.0f,
                    RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity};
    float lampPos[kMaxLamps * 4] = {}, lampColor[kMaxLamps * 4] = {}, lampSpot[kMaxLamps * 4] = {};
    int lamps = 0;
    for (Light* l : Light::All())
    {
        if (l->type == LightType::Directional || lamps == kMaxLamps)
            continue;
        Vector3 p = l->transform()->position(), f = l->transform()->forward();
        Color c = l->color * l->intensity;
        float* lp = &lampPos[lamps * 4];
        lp[0] = p.x, lp[1] = p.y, lp[2] = p.z, lp[3] = std::max(l->range, 0.01f);
        float* lc = &lampColor[lamps * 4];
        lc[0] = c.r, lc[1] = c.g, lc[2] = c.b, lc[3] = 1;
        float* ls = &lampSpot[lamps * 4];
        ls[0] = f.x, ls[1] = f.y, ls[2] = f.z;
        ls[3] = l->type == LightType::Spot ? std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad) : -2.0f;
        ++lamps;
    }

    Program* current = nullptr;
    for (std::size_t i = 0; i < list.used; ++i)
    {
        const DrawBatch& b = list.batches[i];
        if (shadowPass && (!b.castShadows || b.transparent))
            continue;
        int count = b.instanceCount();
        if (count == 0)
            continue;
        Program* p = shadowPass                                 ? (b.buffer ? depthProcedural_.get() : depth_.get())
                     : b.buffer                                 ? litProcedural_.get()
                     : b.material->shader() == Shader::kTerrain ? litTerrain_.get()
                                                                : lit_.get();
        if (p != current)
        {
            current = p;
            gl_->UseProgram(p->id);
            gl_->UniformMatrix4fv(p->Loc("uViewProj"), 1, GL_FALSE, viewProj.m);
            gl_->UniformMatrix4fv(p->Loc("uShadowViewProj"), 1, GL_FALSE,
                                  shadowsThisCamera_ && !shadowPass ? shadowViewProj_.m : kIdentity);
            if (!shadowPass)
            {
                gl_->Uniform3fv(p->Loc("uCameraPos"), 1, &camPos.x);
                gl_->Uniform3fv(p->Loc("uToLight"), 1, &toLight.x);
                gl_->Uniform3fv(p->Loc("uLightColor"), 1, &lightColor.r);
                gl_->Uniform3fv(p->Loc("uAmbSky"), 1, &sky.r);
                gl_->Uniform3fv(p->Loc("uAmbEquator"), 1, &eq.r);
                gl_->Uniform3fv(p->Loc("uAmbGround"), 1, &ground.r);
                gl_->Uniform1f(p->Loc("uAmbFlat"), RenderSettings::ambientMode == AmbientMode::Flat ? 1.0f : 0.0f);
                gl_->Uniform4fv(p->Loc("uFog"), 1, fog);
                gl_->Uniform3fv(p->Loc("uFogColor"), 1, &RenderSettings::fogColor.r);
                gl_->Uniform1i(p->Loc("uLampCount"), lamps);
                gl_->Uniform4fv(p->Loc("uLampPos"), kMaxLamps, lampPos);
                gl_->Uniform4fv(p->Loc("uLampColor"), kMaxLamps, lampColor);
                gl_->Uniform4fv(p->Loc("uLampSpot"), kMaxLamps, lampSpot);
                gl_->Uniform1f(p->Loc("uShadowOn"), shadowsThisCamera_ ? 1.0f : 0.0f);
                gl_->Uniform1f(p->Loc("uShadowStrength"), shadowStrength_);
                gl_->Uniform1f(p->Loc("uReflectionIntensity"), RenderSettings::reflectionIntensity);
                gl_->ActiveTexture(GL_TEXTURE0 + kShadowUnit);
                gl_->BindTexture(GL_TEXTURE_2D, shadowsThisCamera_ ? shadow_->depthTex : 0);
                gl_->ActiveTexture(GL_TEXTURE0);
            }
        }
        if (!shadowPass)
        {
            const std::string shader = b.material->shader();
            bool unlit = shader == Shader::kUnlit || shader == Shader::kParticles;
            gl_->Uniform1f(p->Loc("uUnlit"), unlit ? 1.0f : 0.0f);
            SetMaterial(*p, *b.material, b.properties);
            if (b.transparent || shader == Shader::kParticles)
            {
                gl_->Enable(GL_BLEND);
                gl_->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                gl_->DepthMask(GL_FALSE);
            }
            else
            {
                gl_->Disable(GL_BLEND);
                gl_->DepthMask(GL_TRUE);
            }
        }
        GpuMesh* g = Upload(*b.mesh); // binds the mesh's VAO
        if (static_cast<std::size_t>(b.subMesh) >= g->subMeshes.size())
            continue;
        if (b.buffer)
        {
            for (unsigned a = 0; a < 4; ++a)
                gl_->DisableVertexAttribArray(kModel + a);
            auto& [vbo, version] = instanceBuffers_[b.buffer->uid()];
            if (!vbo)
                gl_->GenBuffers(1, &vbo);
            gl_->BindBuffer(GL_ARRAY_BUFFER, vbo);
            std::size_t n = b.buffer->positionScale.size();
            bool rotated = b.buffer->rotations.size() >= n;
            if (version != b.buffer->version())
            {
                version = b.buffer->version();
                std::vector<float> data(n * 8);
                for (std::size_t k = 0; k < n; ++k)
                {
                    std::memcpy(&data[k * 8], &b.buffer->positionScale[k], sizeof(Vector4));
                    Quaternion q = rotated ? b.buffer->rotations[k] : Quaternion::identity();
                    data[k * 8 + 4] = q.x, data[k * 8 + 5] = q.y, data[k * 8 + 6] = q.z, data[k * 8 + 7] = q.w;
                }
                gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                                GL_STATIC_DRAW);
            }
            gl_->EnableVertexAttribArray(kPosScale);
            gl_->VertexAttribPointer(kPosScale, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
            gl_->VertexAttribDivisor(kPosScale, 1);
            gl_->EnableVertexAttribArray(kRotation);
            gl_->VertexAttribPointer(kRotation, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                     reinterpret_cast<void*>(4 * sizeof(float)));
            gl_->VertexAttribDivisor(kRotation, 1);
        }
        else
        {
            gl_->DisableVertexAttribArray(kPosScale);
            gl_->DisableVertexAttribArray(kRotation);
            gl_->BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.matrices.size() * sizeof(Matrix4x4)),
                            b.matrices.data(), GL_STREAM_DRAW);
            for (unsigned a = 0; a < 4; ++a)
            {
                gl_->EnableVertexAttribArray(kModel + a);
                gl_->VertexAttribPointer(kModel + a, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                         reinterpret_cast<void*>(a * 4 * sizeof(float)));
                gl_->VertexAttribDivisor(kModel + a, 1);
            }
        }
        // Lines, trails and particles are seen from both sides.
        bool twoSided = b.mesh->colors().size() == b.mesh->vertices().size() && !shadowPass;
        if (twoSided)
            gl_->Disable(GL_CULL_FACE);
        const auto& [offset, indexCount] = g->subMeshes[static_cast<std::size_t>(b.subMesh)];
        gl_->DrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset), count);
        if (twoSided)
            gl_->Enable(GL_CULL_FACE);
    }
    gl_->DepthMask(GL_TRUE);
    gl_->Disable(GL_BLEND);
    gl_->BindVertexArray(0);
}

void GlBackend::FinishScene(bool postProcessing)
{
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, scene_->fbo);
    gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_->fbo);
    gl_->BlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, present_->fbo);
    gl_->Viewport(0, 0, windowWidth_, windowHeight_);
    gl_->Disable(GL_DEPTH_TEST);
    gl_->Disable(GL_CULL_FACE);
    gl_->Disable(GL_BLEND);
    gl_->UseProgram(post_->id);
    gl_->Uniform1f(post_->Loc("uPost"), postProcessing ? 1.0f : 0.0f);
    gl_->ActiveTexture(GL_TEXTURE0);
    gl_->BindTexture(GL_TEXTURE_2D, resolved_->color);
    gl_->BindVertexArray(emptyVao_);
    gl_->DrawArrays(GL_TRIANGLES, 0, 3);
    gl_->BindVertexArray(0);
    gl_->UseProgram(0);
}

void GlBackend::PresentToWindow()
{
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, present_->fbo);
    gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_->BlitFramebuffer(0, 0, windowWidth_, windowHeight_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlBackend::ReadPresent(Texture2D& out)
{
    if (!present_->fbo)
        return false;
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, present_->fbo);
    gl_->PixelStorei(GL_PACK_ALIGNMENT, 1);
    out.Reinitialize(present_->width, present_->height, TextureFormat::RGBA32);
    gl_->ReadPixels(0, 0, present_->width, present_->height, GL_RGBA, GL_UNSIGNED_BYTE, out.rawData().data());
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The picture is opaque whatever the blending left in alpha.
    for (std::size_t i = 3; i < out.rawData().size(); i += 4)
        out.rawData()[i] = 255;
    return true;
}
} // namespace engine
