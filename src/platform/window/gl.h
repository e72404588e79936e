#pragma once
// OpenGL 3.3 core through libepoxy, plus the one error check the drawer uses. Every GL call
// of the window library goes through this header so the loader is always the same.
#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

// Reads and clears the GL error flags; logs them once per call site name and returns false
// when there were any.
bool CheckErrors(const char* where);

// Sets the bound 2D texture's filter (min and mag) and wrap (s and t).
void SetSampling(GLint filter, GLint wrap);

// "OpenGL 4.5 (Core Profile) Mesa ... on llvmpipe" for log lines.
std::string DescribeContext();

}  // namespace engine::gl
