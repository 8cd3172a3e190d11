// The frame of reference of the 3D colour view: three coloured axis lines, a
// grid of up to 27 lines and one letter per axis, all laid out for the colour
// space of the data. The renderers only turn these lists into lines and letters.
#pragma once

#include <cstdint>

#include "VDArray.h"
#include "VDString.h"
#include "VDVector.h"

class GLAxes
{
public:
    GLAxes();

    // Empties the five lists (the owner does so before BuildAxes).
    void ClearLists();

    uint32_t Flags;                   // the owner's option bits when the frame was last built
    uint32_t Signature;               // colour space of the data
    VDString Letters;                 // letter i labels axis i
    VDArray<VDVector> AxisColors;     // RGBA per axis vertex
    VDArray<VDVector> AxisVertices;   // one pair per axis line
    VDArray<VDVector> LabelColors;    // RGB per letter
    VDArray<VDVector> LabelPositions; // anchor per letter
    VDArray<VDVector> GridVertices;   // one pair per grid line
    VDVector Scale;                   // length of each axis of the frame
};

// Appends the lines, letters and grid of the record's signature and sets its
// scale. The caller empties the lists first and keeps signature and flags.
void BuildAxes(GLAxes& axes);
