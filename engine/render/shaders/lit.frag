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
    float sheen = 0.0; // standing water: mirrors the sky
#ifdef TERRAIN
    vec4 ground = GroundBlend(vUv);
    float grain = Noise(vWorld.xz * 0.7) * 0.6 + Noise(vWorld.xz * 0.09) * 0.4;
    albedo.rgb = _Color.rgb * ground.rgb * (0.82 + 0.36 * grain);
    // Rain wets what holds water; puddles gather in the low spots of roads and the yard.
    float wet = clamp(_PuddleIntensity, 0.0, 1.0) * ground.a;
    float patches = Noise(vWorld.xz * 0.22) * 0.7 + Noise(vWorld.xz * 0.05) * 0.3;
    float puddle = smoothstep(1.0 - wet * 0.45, 1.03 - wet * 0.45, patches) * step(0.001, wet);
    sheen = puddle;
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
        vec3 reflection = env * 1.3 * mix(fresnel * gloss, 0.3 + 0.7 * fresnel, sheen) * uReflectionIntensity;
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
