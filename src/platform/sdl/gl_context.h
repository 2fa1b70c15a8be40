// What the OpenGL screen's files share about the drawing context
// (gl_context.cpp).
#pragma once
#include <GL/gl.h>

// Entry points beyond OpenGL 1.1, looked up once the context exists.
struct GLExtras {
    PFNGLMULTIDRAWARRAYSPROC multiDrawArrays = nullptr;
    PFNGLBLENDFUNCSEPARATEPROC blendFuncSeparate = nullptr;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    bool framebuffers = false;  // drawing into textures works
    GLuint glowProgram = 0;     // works out the glow dot along capped lines; 0: none
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    GLint maxTextureSize = 0;  // the largest texture's side

    void Load();  // with the context current
};
extern GLExtras gl;

// The blend function of a screen blend mode (kBlendAlpha or additive).
void ApplyBlend(int mode);
