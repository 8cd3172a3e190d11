#include "GLShaderFactory.h"

GLHelper* CreateGLShaderHelper()
{
    // No shader renderer yet: every pane draws with the fixed-function path.
    return nullptr;
}
