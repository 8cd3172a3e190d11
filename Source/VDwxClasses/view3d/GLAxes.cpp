/*
 * Computes the lines, letters and grid of a colour space's 3D frame as lists of points and
 * colours. BuildAxes sorts the signature into a family, derives the scale from it and then appends
 * to the lists in GLAxes. The frame is centred on the origin, so coordinates run from minus to
 * plus half the scale. BuildAxes never empties the lists, so ClearLists must come before a
 * rebuild.
 */
#include "view3d/GLAxes.h"

#include "VDColourSignatures.h"
#include "view3d/GLOptions.h"

namespace
{

enum Family
{
    kLabFamily,
    kCMYFamily,
    kRGBFamily,
    kOtherFamily,
};

// The family decides both the shape of the axes and their colours. Xyz shares the red, green and
// blue axes of Rgb, and an unlisted signature gets plain black ones.
Family FamilyOf(uint32_t signature)
{
    switch (signature)
    {
    case VDFourCharCode('D', 'L', 'a', 'b'):
    case VDFourCharCode('J', 'a', 'b', ' '):
    case VDColourSignature::Lab:
    case VDFourCharCode('L', 'a', 'b', 'X'):
    case VDFourCharCode('L', 'c', 's', ' '):
    case VDFourCharCode('L', 'u', 'v', ' '):
        return kLabFamily;
    case VDColourSignature::Cmy:
        return kCMYFamily;
    case VDColourSignature::Rgb:
    case VDColourSignature::Xyz:
        return kRGBFamily;
    default:
        return kOtherFamily;
    }
}

void Append(VDArray<VDVector>& list, const VDVector& v)
{
    list.InsertAt(list.GetCount(), v);
}

VDVector Point(double x, double y, double z)
{
    return VDVector(3, 0, x, y, z);
}

VDVector Rgba(double r, double g, double b)
{
    return VDVector(4, 0, r, g, b, 1);
}

VDVector Rgb(double r, double g, double b)
{
    return VDVector(3, 0, r, g, b);
}

// Letters of spaces outside the families are drawn only for a three-letter
// code, where the fourth character is padding.
bool IsPadding(char c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Vertices and colours are parallel lists: entry i of one belongs to entry i of the other. Both
// must grow by two per line, or every later line takes wrong colours.
void AddLine(GLAxes& axes, const VDVector& from, const VDVector& to, const VDVector& fromColor,
             const VDVector& toColor)
{
    Append(axes.AxisVertices, from);
    Append(axes.AxisVertices, to);
    Append(axes.AxisColors, fromColor);
    Append(axes.AxisColors, toColor);
}

void AddLetter(GLAxes& axes, const VDVector& color, const VDVector& position)
{
    Append(axes.LabelColors, color);
    Append(axes.LabelPositions, position);
}

} // namespace

GLAxes::GLAxes() : Flags(0), Signature(VDColourSignature::Lab), Letters("Lab"), Scale(3, 0, 1, 1, 0.5)
{
}

// Only the lists are emptied. Flags, Signature and Letters stay, as they are the input for the
// next BuildAxes.
void GLAxes::ClearLists()
{
    AxisColors.Clear();
    AxisVertices.Clear();
    LabelColors.Clear();
    LabelPositions.Clear();
    GridVertices.Clear();
}

void BuildAxes(GLAxes& axes)
{
    const Family family = FamilyOf(axes.Signature);
    const bool lab = family == kLabFamily;
    // Lab-like spaces are drawn at half height unless kGLColourScaling is set; everything else
    // fills a unit cube.
    axes.Scale =
        lab && !(axes.Flags & kGLColourScaling) ? VDVector(3, 0, 1, 1, 0.5) : VDVector(3, 0, 1, 1, 1);
    // Half extents: a scale of 1, 1, 0.5 gives 0.5, 0.5 and 0.25. The upright axis then runs from
    // -0.25 to 0.35 and its letter stands at 0.5.
    const double h = axes.Scale.Get(0) / 2, k = axes.Scale.Get(1) / 2, m = axes.Scale.Get(2) / 2;
    const double over = 0.1;   // each axis runs past the frame
    const double label = 0.25; // letters stand a little beyond the axis ends

    if (lab)
    {
        // Chroma cross on the floor of the frame, lightness upright on its centre.
        AddLine(axes, Point(-h - over, 0, -m), Point(h + over, 0, -m), Rgba(0, 1, 0), Rgba(1, 0, 0));
        AddLine(axes, Point(0, -k - over, -m), Point(0, k + over, -m), Rgba(0, 0, 1), Rgba(1, 1, 0));
        AddLine(axes, Point(0, 0, -m), Point(0, 0, m + over), Rgba(0, 0, 0), Rgba(1, 1, 1));
        // The order follows the characters of Letters: for "Lab" the first stands above the
        // upright axis, the second at the end of x and the third at the end of y.
        AddLetter(axes, Rgb(1, 1, 1), Point(0, 0, m + label));
        AddLetter(axes, Rgb(1, 0, 0), Point(h + label, 0, -m));
        AddLetter(axes, Rgb(1, 1, 0), Point(0, k + label, -m));
    }
    else
    {
        VDVector start, ends[3], letters[3];
        switch (family)
        {
        case kCMYFamily:
            // All axes share the colour of the corner they start from, white for CMY and black for
            // RGB, and run to the full colour of their own channel.
            start = Rgba(1, 1, 1);
            ends[0] = Rgba(0, 1, 1), ends[1] = Rgba(1, 0, 1), ends[2] = Rgba(1, 1, 0);
            letters[0] = Rgb(0, 1, 1), letters[1] = Rgb(1, 0, 1), letters[2] = Rgb(1, 1, 0);
            break;
        case kRGBFamily:
            start = Rgba(0, 0, 0);
            ends[0] = Rgba(1, 0, 0), ends[1] = Rgba(0, 1, 0), ends[2] = Rgba(0, 0, 1);
            letters[0] = Rgb(1, 0, 0), letters[1] = Rgb(0, 1, 0), letters[2] = Rgb(0, 0, 1);
            break;
        default:
            start = Rgba(0, 0, 0);
            ends[0] = ends[1] = ends[2] = start;
            letters[0] = letters[1] = letters[2] = Rgb(0, 0, 0);
            break;
        }
        // Three edges of the cube from its corner (-h, -k, -m).
        const VDVector corner = Point(-h, -k, -m);
        AddLine(axes, corner, Point(h + over, -k, -m), start, ends[0]);
        AddLine(axes, corner, Point(-h, k + over, -m), start, ends[1]);
        AddLine(axes, corner, Point(-h, -k, m + over), start, ends[2]);

        const int n = axes.Letters.Length();
        // For other spaces, "XYZ" and "XYZ " get letters but "4CLR" does not, since its fourth
        // character is no padding. The length test comes first, so index 3 is read only when it
        // exists.
        const bool lettered =
            family != kOtherFamily || n == 3 || (n == 4 && IsPadding(axes.Letters.c_str()[3]));
        if (lettered)
        {
            // The letters' other coordinates are fixed at the frame's start
            // values, whatever the scale.
            AddLetter(axes, letters[0], Point(h + label, -0.5, -0.5));
            AddLetter(axes, letters[1], Point(-0.5, k + label, -0.5));
            AddLetter(axes, letters[2], Point(-0.5, -0.5, m + label));
        }
    }

    // The lattice -s/2, 0, +s/2 on each axis; the grid lines that lie on an
    // axis line are left out while the axes are shown.
    const bool skip = (axes.Flags & kGLShowAxes) != 0;
    // Lattice index of the axis lines: the Lab cross passes through the centre, index 1, while the
    // other axes start at the corner, index 0. In height both kinds lie on the floor, hence the
    // fixed l == 0 below.
    const int axisIndex = lab ? 1 : 0;
    // Indices 0, 1 and 2 become -half, 0 and +half, so a half extent of 0.5 gives -0.5, 0 and 0.5.
    auto at = [](int i, double half) { return (i - 1) * half; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            // Each of the three loops drops one line this way. The grid has 27 lines (54 vertices)
            // in full and 24 lines (48 vertices) while the axes are shown.
            if (skip && i == axisIndex && j == axisIndex)
                continue;
            Append(axes.GridVertices, Point(at(i, h), at(j, k), -m));
            Append(axes.GridVertices, Point(at(i, h), at(j, k), m));
        }
    for (int i = 0; i < 3; ++i)
        for (int l = 0; l < 3; ++l)
        {
            if (skip && i == axisIndex && l == 0)
                continue;
            Append(axes.GridVertices, Point(at(i, h), -k, at(l, m)));
            Append(axes.GridVertices, Point(at(i, h), k, at(l, m)));
        }
    for (int j = 0; j < 3; ++j)
        for (int l = 0; l < 3; ++l)
        {
            if (skip && j == axisIndex && l == 0)
                continue;
            Append(axes.GridVertices, Point(-h, at(j, k), at(l, m)));
            Append(axes.GridVertices, Point(h, at(j, k), at(l, m)));
        }
}
