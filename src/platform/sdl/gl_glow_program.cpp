// The glow program: the fragment shader that draws the game's glow dot along
// a capped glow line sent as one quad (gl_line_batches.cpp makes the quads),
// compiled and linked once the drawing context exists.
#include "platform/sdl/gl_glow_program.h"

#include <SDL.h>

namespace {
// A capped glow line drawn as one quad: the glow dot's alpha worked out as
// the line's strip samples it, linearly filtered from the full-size dot. The
// dot is symmetric about its centre, so the sums run on the distance p from
// it in texels. The halo changes slowly: a smooth fall of p is as good as its
// filtered texels. The 4 x 4 texels nearest the centre in each quarter hold
// the core and are filtered exactly: their departure from that fall, weighted
// by the tent of linear filtering in each direction. The figures are fitted
// to the built-in dot's pixels (res/g_glowing_dot.png); a test holds the two
// paths together.
//
// Texture coordinates: s runs along the line in widths from the first tip
// (-1) to the second (p + 1), p being the body's length; t runs across.
// From them comes the strip's own s: 1 at the tips, 0.4985 to 0.5015 along
// the body.
const char* const kGlowShader = R"(#version 120
void main() {
    vec3 tc = gl_TexCoord[0].stp;
    float s = 0.4985 + 0.003 * clamp(tc.x, 0.0, tc.z) / tc.z + 0.5015 * max(-tc.x, 0.0)
            + 0.4985 * max(tc.x - tc.z, 0.0);
    vec2 p = abs(vec2(s, tc.y) - 0.5) * 128.0;
    // The halo: a slow radial fall to nothing 78 texels out, as a cubic in
    // the squared distance (within 0.7 of 255 of the texels).
    float q = dot(p, p);
    float a = 28.874206 + q * (-0.01565808 + q * (2.9422297e-6 - q * 1.8608668e-10));
    a = max(a, 0.0) * step(q, 6084.0);
    // The core: texel k's centre lies k + 0.5 from the dot's; below 0.5 the
    // texels either side of the centre are the same.
    vec2 x = max(p - 0.5, 0.0);
    vec4 wx = clamp(1.0 - abs(x.x - vec4(0.0, 1.0, 2.0, 3.0)), 0.0, 1.0);
    vec4 wy = clamp(1.0 - abs(x.y - vec4(0.0, 1.0, 2.0, 3.0)), 0.0, 1.0);
    const mat4 core = mat4(226.1336, 143.1649, 13.2274, 1.3211,
                           143.1649, 51.1962, 7.2587, 0.3522,
                           13.2274, 7.2587, 1.3211, 0.4145,
                           1.3211, 0.3522, 0.4145, 0.5077);
    a += dot(wx, core * wy);
    gl_FragColor = vec4(gl_Color.rgb, gl_Color.a * a * (1.0 / 255.0));
}
)";
}  // namespace

GLuint MakeGlowProgram() {
    auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    auto createShader = reinterpret_cast<PFNGLCREATESHADERPROC>(get("glCreateShader"));
    auto shaderSource = reinterpret_cast<PFNGLSHADERSOURCEPROC>(get("glShaderSource"));
    auto compileShader = reinterpret_cast<PFNGLCOMPILESHADERPROC>(get("glCompileShader"));
    auto getShaderiv = reinterpret_cast<PFNGLGETSHADERIVPROC>(get("glGetShaderiv"));
    auto createProgram = reinterpret_cast<PFNGLCREATEPROGRAMPROC>(get("glCreateProgram"));
    auto attachShader = reinterpret_cast<PFNGLATTACHSHADERPROC>(get("glAttachShader"));
    auto linkProgram = reinterpret_cast<PFNGLLINKPROGRAMPROC>(get("glLinkProgram"));
    auto getProgramiv = reinterpret_cast<PFNGLGETPROGRAMIVPROC>(get("glGetProgramiv"));
    auto detachShader = reinterpret_cast<PFNGLDETACHSHADERPROC>(get("glDetachShader"));
    auto deleteShader = reinterpret_cast<PFNGLDELETESHADERPROC>(get("glDeleteShader"));
    auto deleteProgram = reinterpret_cast<PFNGLDELETEPROGRAMPROC>(get("glDeleteProgram"));
    if (!createShader || !shaderSource || !compileShader || !getShaderiv || !createProgram || !attachShader ||
        !linkProgram || !getProgramiv || !detachShader || !deleteShader || !deleteProgram)
        return 0;
    const GLuint shader = createShader(GL_FRAGMENT_SHADER);
    if (!shader) return 0;
    shaderSource(shader, 1, &kGlowShader, nullptr);
    compileShader(shader);
    GLint ok = 0;
    getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        deleteShader(shader);
        return 0;
    }
    GLuint program = createProgram();
    attachShader(program, shader);
    linkProgram(program);
    getProgramiv(program, GL_LINK_STATUS, &ok);
    // The linked program keeps what it runs; the shader's source and
    // compiler state are no longer needed.
    detachShader(program, shader);
    deleteShader(shader);
    if (!ok) {
        deleteProgram(program);
        program = 0;
    }
    return program;
}
