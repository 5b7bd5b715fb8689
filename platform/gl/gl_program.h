// gl_program.h: shader programs from GLSL 3.30 sources, shared by the renderer's passes.
#pragma once

#include <epoxy/gl.h>

namespace plat::gl {

// Compiles both stages (each prefixed by "#version 330 core" and `prefix`) and links them; 0 with
// one log line when a stage does not compile or the program does not link.
GLuint linkProgram(const char* vertex, const char* fragment, const char* prefix = "");

}  // namespace plat::gl
