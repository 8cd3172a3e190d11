// The 3D view's own letter font: every printable ASCII character as a few
// filled axis-aligned rectangles, so that both rendering paths draw the axis
// letters with the same triangles and without any font machinery.
#pragma once

// One character. The vertices are (x, y, z) triples in font units, four per
// rectangle in the order top-left, bottom-left, bottom-right, top-right; x runs
// from 0 to 8, y from 0 to 12 with the baseline at y = 3, z is 0.
struct GLGlyph
{
    const float* Vertices;
    int Count; // vertices, a multiple of 4
};

// The glyph of a character from '!' to '~'; any other character gets the full
// box (1, 12) (1, 3) (7, 3) (7, 12). The data lives as long as the process.
GLGlyph GetGlyph(int character);
