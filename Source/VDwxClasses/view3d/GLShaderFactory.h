// Where the shader path's renderer comes from. The 3D pane asks for it with
// its core-profile context current and OpenGL 3.3 or later; the renderer
// returned must have compiled and linked its programs (a program that fails
// to link raises no OpenGL error and would leave the view blank). Null sends
// the pane to the fixed-function path.
#pragma once

class GLHelper;

GLHelper* CreateGLShaderHelper();
