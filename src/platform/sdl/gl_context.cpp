// What the OpenGL screen's files share about the drawing context: the entry
// points beyond OpenGL 1.1 and its limits, looked up once it exists, and the
// blend function of each of the screen's blend modes.
#include "platform/sdl/gl_context.h"

#include <SDL.h>

#include "platform/screen.h"
#include "platform/sdl/gl_glow_program.h"

void GLExtras::Load() {
    auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    multiDrawArrays = reinterpret_cast<PFNGLMULTIDRAWARRAYSPROC>(get("glMultiDrawArrays"));
    blendFuncSeparate = reinterpret_cast<PFNGLBLENDFUNCSEPARATEPROC>(get("glBlendFuncSeparate"));
    genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(get("glGenFramebuffers"));
    bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(get("glBindFramebuffer"));
    framebufferTexture2D = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(get("glFramebufferTexture2D"));
    checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(get("glCheckFramebufferStatus"));
    deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(get("glDeleteFramebuffers"));
    useProgram = reinterpret_cast<PFNGLUSEPROGRAMPROC>(get("glUseProgram"));
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool gl3 = version && version[0] >= '3' && version[0] <= '9';
    const bool arb = SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") == SDL_TRUE;
    glowProgram = MakeGlowProgram();
    framebuffers = (gl3 || arb) && blendFuncSeparate && genFramebuffers && bindFramebuffer &&
                   framebufferTexture2D && checkFramebufferStatus && deleteFramebuffers;
}

GLExtras gl;

void ApplyBlend(int mode) {
    if (mode == kBlendAlpha) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
}
