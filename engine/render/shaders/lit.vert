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
#if defined(SKY_LAYER) || defined(GRASS)
uniform vec3 uCameraPos;
#endif
#ifdef GRASS
// The trample mask over the ground's world rectangle: 0 no grass, 1 standing, 0.25 flat under a wheel.
uniform sampler2D _MaskTex;
uniform vec4 _MaskWorldMin;
uniform vec4 _MaskWorldMax;
uniform float _Radius;
uniform vec4 _Scale;
#endif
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
    vec3 local = aPos * s;
#ifdef GRASS
    local *= _Scale.xyz;
    vec2 span = max(_MaskWorldMax.xy - _MaskWorldMin.xy, vec2(0.001));
    float m = textureLod(_MaskTex, (aPosScale.xz - _MaskWorldMin.xy) / span, 0.0).r;
    float lie = clamp((1.0 - m) / 0.75, 0.0, 1.0);
    float h = local.y;
    // A trampled blade lies over along its own forward, low to the ground.
    local.y = h * (1.0 - 0.95 * lie);
    local.z += h * 0.9 * lie;
    // Beyond the view radius, or where no grass grows, the blade collapses to nothing.
    if (m < 0.1 || distance(aPosScale.xz, uCameraPos.xz) > _Radius)
        local = vec3(0.0);
#endif
    vec3 world = aPosScale.xyz + Rotate(aRot, local);
    vec3 n = Rotate(aRot, aNormal);
#else
    vec3 world = (aModel * vec4(aPos, 1.0)).xyz;
    vec3 n = mat3(aModel) * aNormal;
#endif
#ifdef SKY_LAYER
    // A layer of the sky keeps its height but travels with the camera.
    world.xz += uCameraPos.xz;
#endif
    vWorld = world;
    vNormal = n;
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    vShadow = uShadowViewProj * vec4(world, 1.0);
    gl_Position = uViewProj * vec4(world, 1.0);
#ifdef SKY_LAYER
    // At the far plane: behind everything, and never cut off by it.
    gl_Position.z = gl_Position.w * 0.99999;
#endif
}
