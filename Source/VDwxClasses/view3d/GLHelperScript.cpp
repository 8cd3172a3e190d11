// The scene script: a text of blank-separated words that adds points, line
// strips, triangles, quadrilaterals, spheres, cubes and boxes to the scene,
// plus a few view commands and gl-like words.
#include <algorithm>
#include <cstring>

#include "VDDebugLog.h"
#include "VDFileSpec.h"
#include "VDUtilities.h"
#include "view3d/GLHelper.h"

namespace
{

// Included files nest this deep at most, and are read only up to this size.
const size_t kMaxIncludeDepth = 8;
const int64_t kMaxIncludeBytes = 16 * 1024 * 1024;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Walks a script word by word. The position ends just behind the separator
// that ended the last word (or at the end of the text).
class WordReader
{
public:
    // Position refers to the caller's variable, so every word read moves the caller on too;
    // RunScript and RunGLCommand rely on this to share one place in the text. The reader only
    // points into the text, which must outlive it.
    WordReader(const VDString& text, int& position)
        : Text(text.c_str()), Length(text.Length()), Position(position)
    {
    }

    // An empty result means that the end of the text is reached, since leading separators are
    // skipped first. Only one separator is consumed behind the word: from position 0, "p  1" gives
    // "p" and leaves position 2, on the second blank. That keeps the ending separator visible to
    // Before().
    VDString Next()
    {
        while (Position < Length && IsSeparator(Text[Position]))
            ++Position;
        const int start = Position;
        while (Position < Length && !IsSeparator(Text[Position]))
            ++Position;
        const VDString word(Text + start, Position - start);
        if (Position < Length)
            ++Position;
        return word;
    }

    // Operands are read whatever they are; a word that is no number, or a
    // missing one at the end of the text, reads as 0.
    float Number() { return static_cast<float>(Next().ToDouble()); }

    // The character just before the position: the separator that ended the
    // last word, or that word's last character at the end of the text.
    char Before() const { return Position > 0 ? Text[Position - 1] : '\0'; }

    // Stops on the line end itself; the next call of Next() skips it as a separator.
    void SkipToLineEnd()
    {
        while (Position < Length && !IsLineEnd(Text[Position]))
            ++Position;
    }

private:
    const char* Text;
    int Length;
    int& Position;
};

// A word shorter than the prefix fails at its terminating null, so nothing behind it is compared.
bool StartsWith(const VDString& word, const char* prefix)
{
    return std::strncmp(word.c_str(), prefix, std::strlen(prefix)) == 0;
}

struct ModeName
{
    const char* Name;
    int Mode;
};

// Modes accepted as a separate word after "glBegin"; line loops and triangle fans can be opened
// only in this form.
const ModeName kModeNames[] = {
    {"GL_POINTS", kGLPoints},
    {"GL_LINES", kGLLines},
    {"GL_LINE_STRIP", kGLLineStrip},
    {"GL_LINE_LOOP", kGLLineLoop},
    {"GL_TRIANGLES", kGLTriangles},
    {"GL_TRIANGLE_STRIP", kGLTriangleStrip},
    {"GL_TRIANGLE_FAN", kGLTriangleFan},
    {"GL_QUADS", kGLQuads},
};

// Words that carry the mode in themselves; they are compared whole, before the two-word form is
// tried.
const ModeName kBeginWords[] = {
    {"glBeginLines", kGLLines},
    {"glBeginLineStrip", kGLLineStrip},
    {"glBeginPoints", kGLPoints},
    {"glBeginTriangles", kGLTriangles},
    {"glBeginTriangleStrip", kGLTriangleStrip},
    {"glBeginQuads", kGLQuads},
};

void LogSkippedInclude(const VDString& name, const char* reason)
{
    VDDebugLog(3, VDString::Format("Scene script: file '%s' not included: %s", name.c_str(), reason));
}

} // namespace

// Starts with no file on the stack, because the outermost text has no path of its own; the first
// file it includes is level one.
void GLHelper::RunSceneScript(const VDString& text)
{
    IncludeStack includes;
    RunScript(text, includes);
}

bool GLHelper::ReadInclude(const VDString& name, const IncludeStack& includes, VDString& contents,
                           std::string& canonical)
{
    // A script names any file it likes: only regular files of bounded size are
    // read, and a file never includes itself, directly or through others.
    if (includes.size() >= kMaxIncludeDepth)
    {
        // With eight files already open, the ninth is refused here before its path is even
        // resolved.
        LogSkippedInclude(name, "nested too deep");
        return false;
    }
    const VDString path = VDFileSpec(name).GetNativePath();
    VDString resolved;
    int error = VDCanonicalPath(path, resolved);
    canonical = resolved.c_str();
    // The canonical path is compared, not the name as the script wrote it, so two spellings that
    // resolve to one path count as the same file.
    if (error == 0 && std::find(includes.begin(), includes.end(), canonical) != includes.end())
    {
        LogSkippedInclude(name, "it includes itself");
        return false;
    }
    // Reads the resolved path, the same one that was just compared with the stack.
    if (error == 0)
        error = VDReadRegularFile(resolved, kMaxIncludeBytes, contents);
    if (error != 0)
    {
        // These two codes get their own wording because the system's text would not name the rule
        // that refused the file. The size in the message repeats kMaxIncludeBytes and has to
        // change with it.
        LogSkippedInclude(name, error == EINVAL  ? "not a regular file"
                                : error == EFBIG ? "larger than 16 MiB"
                                                 : std::strerror(error));
        return false;
    }
    return true;
}

// Runs one text to its end and calls itself for each included file. Range, pen position and alpha
// are locals, so an included file starts with the defaults and leaves those of its includer alone.
// Colour, options, script point size and camera changes go to the object and are not restored on
// return.
void GLHelper::RunScript(const VDString& text, IncludeStack& includes)
{
    const VDVector scale = GetScale();
    const float s[3] = {static_cast<float>(scale.Get(0)), static_cast<float>(scale.Get(1)),
                        static_cast<float>(scale.Get(2))};
    // With this default range the mapping leaves a coordinate as it is, apart from the scale: 0.25
    // becomes 0.25 * s.
    float low[3] = {-0.5f, -0.5f, -0.5f};
    float high[3] = {0.5f, 0.5f, 0.5f};
    float current[3] = {0, 0, 0};
    bool lineStart = false;
    float alpha = 1.0f;
    const float black[4] = {0, 0, 0, 1};
    SetColor(black);

    int position = 0;
    WordReader words(text, position);
    // A position operand mapped from the script's range into the frame; an
    // axis whose range is empty maps to the centre.
    auto readPosition = [&](float* out)
    {
        for (int k = 0; k < 3; ++k)
        {
            const float v = words.Number();
            // For a range of 0 to 200 and a scale of 1, 0 maps to -0.5, 100 to 0 and 200 to 0.5.
            // Values outside the range are not clamped: 300 gives 1. The operand is read before
            // the test, so an empty range still consumes its number.
            out[k] = high[k] == low[k] ? 0.0f : ((v - low[k]) / (high[k] - low[k]) - 0.5f) * s[k];
        }
    };
    auto readColor = [&]()
    {
        float rgba[4];
        for (int k = 0; k < 3; ++k)
            rgba[k] = words.Number() / 255.0f;
        // Alpha is taken at this moment, so "o" affects only colours read after it.
        rgba[3] = alpha;
        SetColor(rgba);
    };
    auto setOption = [&](uint32_t bit)
    {
        const VDString value = words.Next();
        if (value != "on" && value != "off")
            return;
        // SetOptions with mode 2 toggles, so it is called only when the wanted state differs from
        // the current one; "grid on" with the grid already shown does nothing.
        if ((value == "on") != ((Options & bit) != 0))
            SetOptions(bit, 2);
    };

    for (;;)
    {
        const VDString word = words.Next();
        // "end" finishes only the text it stands in; in an included file, control returns to the
        // includer, which goes on behind the file name.
        if (word.IsEmpty() || word == "end")
        {
            Begin(kGLNoPrimitive, nullptr, 0);
            return;
        }
        if (word.c_str()[0] == '#')
        {
            // For "# note" the word ended at a blank and the rest of the line is skipped. For
            // "#note" directly before a line end, the position is already on the next line, and
            // skipping would swallow that line.
            if (!IsLineEnd(words.Before()))
                words.SkipToLineEnd();
            continue;
        }
        float p[3];
        if (word == "m")
        {
            readPosition(current);
            lineStart = true;
            RestartPrimitive();
        }
        else if (word == "l")
        {
            // The start point is added only when a line follows, so "m" alone draws nothing. An
            // "l" with no "m" before it starts the strip at its own target.
            if (lineStart)
            {
                Begin(kGLLineStrip, current, 3);
                lineStart = false;
            }
            readPosition(current);
            Begin(kGLLineStrip, current, 3);
        }
        else if (word == "p")
        {
            readPosition(p);
            Begin(kGLPoints, p, 3);
        }
        else if (word == "o")
        {
            alpha = words.Number() / 255.0f;
        }
        else if (word == "c")
        {
            readColor();
        }
        else if (word == "ps")
        {
            // "ps 2" stores 10.
            ScriptPointSize = 5.0f * words.Number();
        }
        else if (word == "z")
        {
            SetFieldOfView(words.Number());
        }
        else if (word == "sp")
        {
            readPosition(p);
            // Only the centre is mapped through the range; the radius is passed on as written. The
            // slice count is fixed here and does not follow SphereSlices.
            AddSphere(p[0], p[1], p[2], words.Number(), 10);
        }
        else if (word == "cb")
        {
            readPosition(p);
            AddCube(p[0], p[1], p[2], words.Number());
        }
        else if (word == "cbd")
        {
            readPosition(p);
            // Separate declarations fix the reading order; as arguments of one call, the three
            // reads could happen in any order.
            const float dx = words.Number(), dy = words.Number(), dz = words.Number();
            AddBox(p[0], p[1], p[2], dx, dy, dz);
        }
        else if (word == "t" || word == "q")
        {
            const bool triangle = word == "t";
            for (int corner = 0; corner < (triangle ? 3 : 4); ++corner)
            {
                // Each corner is colour, then position, so "t" takes 18 numbers and "q" takes 24.
                // The colour has to be set before the vertex it belongs to is added.
                readColor();
                readPosition(p);
                Begin(triangle ? kGLTriangles : kGLQuads, p, 3);
            }
        }
        else if (word == "r")
        {
            // All three lower bounds come first, then the three upper ones. Points already mapped,
            // such as the pen position of "m", keep their place.
            for (float& v : low)
                v = words.Number();
            for (float& v : high)
                v = words.Number();
        }
        else if (word == "x")
        {
            const VDString name = words.Next();
            VDString contents;
            std::string canonical;
            if (ReadInclude(name, includes, contents, canonical))
            {
                // The file is on the stack only while it runs, so a script may include it again
                // afterwards, but not from within itself.
                includes.push_back(canonical);
                RunScript(contents, includes);
                includes.pop_back();
            }
        }
        else if (word == "grid")
        {
            setOption(kGLShowGrid);
        }
        else if (word == "axis")
        {
            setOption(kGLShowAxes);
        }
        else if (word == "reset")
        {
            ResetCamera();
        }
        else if (word == "rotate")
        {
            const float a = words.Number(), x = words.Number(), y = words.Number(), z = words.Number();
            Rotate(VDVector(4, 0, a, x, y, z));
        }
        else
        {
            // Receives the shared position, so operands consumed there are not read again here. A
            // word that is unknown there as well is passed over, and whatever follows it is read
            // as the next word.
            RunGLCommand(word, text, position);
        }
    }
}

// Unlike the short script words, these take their numbers raw: vertices are not mapped through the
// range, and colours are not divided by 255.
void GLHelper::RunGLCommand(const VDString& word, const VDString& text, int& position)
{
    WordReader words(text, position);
    if (word == "glClear")
    {
        ClearBuffers();
    }
    else if (word == "glTranslate")
    {
        const float x = words.Number(), y = words.Number(), z = words.Number();
        Cam().Translate(x, y, z);
    }
    else if (word == "glRotate")
    {
        const float a = words.Number(), x = words.Number(), y = words.Number(), z = words.Number();
        Cam().Rotate(a, x, y, z);
    }
    else if (StartsWith(word, "glBegin"))
    {
        for (const ModeName& fixed : kBeginWords)
            if (word == fixed.Name)
            {
                // Calls BeginPrimitive directly, without the check for an open primitive that
                // Begin makes; the script pairs it with "glEnd" itself.
                BeginPrimitive(fixed.Mode);
                return;
            }
        // The mode is a word of its own only when a blank separates it.
        if (words.Before() != ' ')
            return;
        const VDString name = words.Next();
        for (const ModeName& mode : kModeNames)
            if (name == mode.Name)
            {
                BeginPrimitive(mode.Mode);
                return;
            }
    }
    else if (word == "glEnd")
    {
        EndPrimitive();
    }
    else if (word == "glVertex")
    {
        const float x = words.Number(), y = words.Number(), z = words.Number();
        AddVertex(x, y, z);
    }
    else if (word == "glColor")
    {
        // Alpha stays 1 here, whatever "o" has set.
        float rgba[4] = {0, 0, 0, 1};
        for (int k = 0; k < 3; ++k)
            rgba[k] = words.Number();
        SetColor(rgba);
    }
    else if (word == "glNormal")
    {
        float normal[3];
        for (float& v : normal)
            v = words.Number();
        SetNormal(normal);
    }
    else if (word == "glFrontFace")
    {
        const VDString value = words.Next();
        if (value == "CCW")
            SetFrontFace(kGLCCW);
        else if (value == "CW")
            SetFrontFace(kGLCW);
    }
    else if (word == "glCullFace")
    {
        const VDString value = words.Next();
        if (value == "FRONT")
            SetCullFace(kGLFront);
        else if (value == "BACK")
            SetCullFace(kGLBack);
        else if (value == "FRONT_AND_BACK")
            SetCullFace(kGLFrontAndBack);
    }
    else if (word == "glEnable" || word == "glDisable")
    {
        // The operand is consumed even when it is not the one supported capability, so it does not
        // run as a word of the script.
        if (words.Next() != "CULL_FACE")
            return;
        if (word == "glEnable")
            Enable(kGLCullFace);
        else
            Disable(kGLCullFace);
    }
}
