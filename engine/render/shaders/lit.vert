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
#ifdef SKY_LAYER
uniform vec3 uCameraPos;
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
    vec3 world = aPosScale.xyz + Rotate(aRot, aPos * s);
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
