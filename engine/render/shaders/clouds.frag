// The cloud layer: noise clouds whose cover, opacity and size come from the weather, lit by the sun and the sky.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 _Color;
uniform float _CloudsBlend;
uniform float _Alpha;
uniform vec4 _Tilling;
uniform vec3 uCameraPos;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uFogColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p)
{
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}
float Fbm(vec2 p)
{
    float sum = 0.0, amp = 0.5;
    for (int i = 0; i < 5; ++i)
    {
        sum += Noise(p) * amp;
        p = p * 2.03 + vec2(17.1, 9.2);
        amp *= 0.5;
    }
    return sum / 0.96875;
}
void main()
{
    // _Tilling: how many times the pattern repeats over 8 km; fewer repeats make bigger cloud masses.
    vec2 tiling = max(_Tilling.xy, vec2(1.0));
    vec2 p = vWorld.xz / 8000.0 * tiling;
    float blend = clamp(_CloudsBlend, 0.0, 1.0);
    float cover = mix(0.3, 0.97, blend);
    float n = Fbm(p);
    float density = smoothstep(1.0 - cover, 1.0 - cover + 0.3, n);
    vec3 white = mix(vec3(1.0), vec3(0.6, 0.62, 0.66), blend);
    vec3 color = white * (uAmbSky * 0.55 + uLightColor * 0.45) * (0.8 + 0.2 * n) * _Color.rgb;
    float dist = length(vWorld.xz - uCameraPos.xz);
    float far = smoothstep(1200.0, 3600.0, dist);
    color = mix(color, uFogColor * mix(1.0, 0.75, blend), far * 0.7);
    fragColor = vec4(color, density * clamp(_Alpha, 0.0, 1.0) * (1.0 - far * (1.0 - blend)));
}
