/*
 * Builds GL programs from source text and sets up float vertex attributes for the passes.
 * linkProgram() compiles both stages, logs the driver's message on failure and hands the caller a
 * program it must delete. Both functions need a current context.
 */
#include "platform/gl/gl_program.h"

#include "platform/log.h"

#include <string>

namespace plat::gl {
namespace {

GLuint compileStage(GLenum type, const char* prefix, const char* body) {
    // GLSL wants #version ahead of other code, so the prefix's defines follow it and precede the
    // body.
    const std::string source = std::string("#version 330 core\n") + prefix + body;
    const char* text = source.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::error("gl", std::string("shader does not compile: ") + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint linkProgram(const char* vertex, const char* fragment, const char* prefix, std::span<const char* const> feedback) {
    GLuint vs = compileStage(GL_VERTEX_SHADER, prefix, vertex);
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, prefix, fragment);
    if (!vs || !fs) {
        // GL ignores deleting 0, so this frees whichever stage did compile.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Captured outputs take effect only at link time, so they must be named before
    // glLinkProgram().
    if (!feedback.empty())
        glTransformFeedbackVaryings(p, static_cast<GLsizei>(feedback.size()), feedback.data(), GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        log::error("gl", std::string("program does not link: ") + info);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void floatAttribute(GLuint index, GLint count, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // With a buffer bound, GL reads the pointer argument as a byte offset into it.
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace plat::gl
