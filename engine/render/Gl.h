#pragma once

// Core OpenGL 3.3 entry points: libOpenGL exports them all, so no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
