// gl_program.h: shader programs from GLSL 3.30 sources, shared by the renderer's passes.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <span>

namespace plat::gl {

// Compiles both stages (each prefixed by "#version 330 core" and `prefix`) and links them; 0 with
// one log line when a stage does not compile or the program does not link. `feedback` names the
// vertex outputs captured, interleaved in that order, by transform feedback.
GLuint linkProgram(const char* vertex, const char* fragment, const char* prefix = "",
                   std::span<const char* const> feedback = {});

// Enables vertex attribute `index` of the bound array: `count` floats at byte `offset` of each
// `stride`-byte vertex of the bound buffer.
void floatAttribute(GLuint index, GLint count, GLsizei stride, std::size_t offset);

}  // namespace plat::gl
