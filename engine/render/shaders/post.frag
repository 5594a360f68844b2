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
