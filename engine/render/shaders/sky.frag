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
