// The glow program (gl_glow_program.cpp).
#pragma once
#include <GL/gl.h>

// Compiles and links it in the current context; 0 when the context cannot.
GLuint MakeGlowProgram();
