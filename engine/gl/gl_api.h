// The OpenGL entry points the engine uses, loaded at run time.
// Nothing links libGLESv2: on Android and with Mesa's EGL the pointers come from the context's
// loader, so a desktop GL 3.3 core context serves the same calls (their enums share values).
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

namespace Ombrel::Engine::Gl {

// X(Name, NAME): the pointer is Gl::Name, typed PFNGLNAMEPROC, looked up as "glName".
#define OMBREL_GL_FUNCTIONS(X)                          \
    X(GetError, GETERROR)                               \
    X(GetString, GETSTRING)                             \
    X(GetIntegerv, GETINTEGERV)                         \
    X(Viewport, VIEWPORT)                               \
    X(Scissor, SCISSOR)                                 \
    X(ClearColor, CLEARCOLOR)                           \
    X(Clear, CLEAR)                                     \
    X(Enable, ENABLE)                                   \
    X(Disable, DISABLE)                                 \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)             \
    X(ColorMask, COLORMASK)                             \
    X(PixelStorei, PIXELSTOREI)                         \
    X(Finish, FINISH)                                   \
    X(GenTextures, GENTEXTURES)                         \
    X(DeleteTextures, DELETETEXTURES)                   \
    X(BindTexture, BINDTEXTURE)                         \
    X(ActiveTexture, ACTIVETEXTURE)                     \
    X(TexImage2D, TEXIMAGE2D)                           \
    X(TexSubImage2D, TEXSUBIMAGE2D)                     \
    X(TexParameteri, TEXPARAMETERI)                     \
    X(GenBuffers, GENBUFFERS)                           \
    X(DeleteBuffers, DELETEBUFFERS)                     \
    X(BindBuffer, BINDBUFFER)                           \
    X(BufferData, BUFFERDATA)                           \
    X(BufferSubData, BUFFERSUBDATA)                     \
    X(GenVertexArrays, GENVERTEXARRAYS)                 \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)           \
    X(BindVertexArray, BINDVERTEXARRAY)                 \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)         \
    X(DrawElements, DRAWELEMENTS)                       \
    X(CreateShader, CREATESHADER)                       \
    X(DeleteShader, DELETESHADER)                       \
    X(ShaderSource, SHADERSOURCE)                       \
    X(CompileShader, COMPILESHADER)                     \
    X(GetShaderiv, GETSHADERIV)                         \
    X(GetShaderInfoLog, GETSHADERINFOLOG)               \
    X(CreateProgram, CREATEPROGRAM)                     \
    X(DeleteProgram, DELETEPROGRAM)                     \
    X(AttachShader, ATTACHSHADER)                       \
    X(BindAttribLocation, BINDATTRIBLOCATION)           \
    X(LinkProgram, LINKPROGRAM)                         \
    X(GetProgramiv, GETPROGRAMIV)                       \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)             \
    X(GetActiveUniform, GETACTIVEUNIFORM)               \
    X(GetUniformLocation, GETUNIFORMLOCATION)           \
    X(UseProgram, USEPROGRAM)                           \
    X(Uniform1i, UNIFORM1I)                             \
    X(Uniform1f, UNIFORM1F)                             \
    X(Uniform4f, UNIFORM4F)                             \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)               \
    X(GenFramebuffers, GENFRAMEBUFFERS)                 \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)           \
    X(BindFramebuffer, BINDFRAMEBUFFER)                 \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)       \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)   \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                 \
    X(ReadPixels, READPIXELS)

#define OMBREL_GL_DECLARE(Name, NAME) extern PFNGL##NAME##PROC Name;
OMBREL_GL_FUNCTIONS(OMBREL_GL_DECLARE)
#undef OMBREL_GL_DECLARE

// Looks every entry point up through SDL's loader for the current context.
// Throws std::runtime_error naming the first one missing.
void Load();

// Whether Load() has succeeded since the last Unload(): GL objects released after that are skipped.
bool Loaded();

// Changes each time Load() succeeds and each time Unload() closes the entry points: caches of GL
// objects (shaders, the white texture) compare it to know they belong to an earlier context and
// must be remade, also when asked for between two contexts.
std::uint64_t Generation();

// Forgets the pointers, so handles outliving their context do not call into a dead one.
void Unload();

// Throws std::runtime_error("<what>: GL error 0x....") when the GL error flag is set.
void CheckError(const std::string& what);

}  // namespace Ombrel::Engine::Gl
