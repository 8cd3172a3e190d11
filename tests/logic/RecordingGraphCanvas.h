// A graph surface that writes down what is drawn on it, one line per
// operation, each with the pen, brush or font it is drawn with: tests compare
// these lines exactly. Text is measured as 6 pixels per byte and 10 high.
#pragma once

#include <string>
#include <vector>

#include "graph/VDGraphCanvas.h"

// Turns each drawing call into one line of text in Ops, so that a test can compare a whole drawing
// as strings. The setters add no line: they store the pen, brush or font, and later drawing calls
// write the stored values into their own lines. A colour that is set but never drawn with
// therefore leaves no trace, and a setter only affects the calls after it. Lines are put together
// from Ints and the small formatters, then appended by Add, so Ops keeps the order of the calls.
class RecordingGraphCanvas : public VDGraphCanvas
{
public:
    RecordingGraphCanvas(int width, int height) : Width(width), Height(height) {}

    int GetWidth() const override { return Width; }
    int GetHeight() const override { return Height; }

    void SetPen(const VDGraphColour& colour, int width) override
    {
        PenColour = colour;
        PenWidth = width;
    }
    void SetBrush(const VDGraphColour& colour) override { BrushColour = colour; }
    void SetFont(int pointSize, int weight, const VDGraphColour& colour) override
    {
        FontPoints = pointSize;
        FontWeight = weight;
        FontColour = colour;
    }

    void StrokeLine(int x0, int y0, int x1, int y1) override
    {
        Add("line " + Ints({x0, y0, x1, y1}) + " " + Pen());
    }
    void DrawRectangle(int x, int y, int width, int height, bool fill) override
    {
        // An unfilled rectangle becomes "frame" and names no brush, so a brush change cannot alter
        // its line.
        Add((fill ? "rect " : "frame ") + Ints({x, y, width, height}) + " " + Pen() +
            (fill ? " " + Brush() : ""));
    }
    void DrawEllipse(int x, int y, int width, int height) override
    {
        Add("ellipse " + Ints({x, y, width, height}) + " " + Pen() + " " + Brush());
    }
    void DrawPolygon(const int* xy, size_t count) override
    {
        std::string line = "poly";
        // The count is in points, not numbers: xy must hold 2 * count values, x before y.
        for (size_t i = 0; i < count; ++i)
            line += " " + std::to_string(xy[2 * i]) + "," + std::to_string(xy[2 * i + 1]);
        Add(line + " " + Pen() + " " + Brush());
    }
    void GetTextExtent(const VDString& text, double& width, double& height) override
    {
        width = 6.0 * text.Length();
        height = 10.0;
    }
    void DrawText(const VDString& text, int x, int y) override
    {
        Add("text \"" + std::string(text.c_str()) + "\" " + Ints({x, y}) + " " + Font());
    }
    void DrawRotatedText(const VDString& text, int x, int y, double radians) override
    {
        // Adding 0.5 before the cast rounds to whole degrees, so pi / 2 is written as 90 even if
        // the product falls just below it. This rounds properly only for angles from 0 up.
        Add("text \"" + std::string(text.c_str()) + "\" " + Ints({x, y}) + " " + Font() + " rot " +
            std::to_string(static_cast<int>(radians * 180.0 / 3.141592653589793 + 0.5)));
    }
    void Clip(int x, int y, int width, int height) override { Add("clip " + Ints({x, y, width, height})); }
    void ResetClip() override { Add("unclip"); }

    std::vector<std::string> Ops;

    // The operations whose line starts with the word.
    std::vector<std::string> OpsOf(const std::string& word) const
    {
        std::vector<std::string> found;
        // The blank is part of the comparison, so a longer word with the same beginning does not
        // match. An operation without operands, such as "unclip", has no blank and is not found
        // this way.
        for (const std::string& op : Ops)
            if (op.compare(0, word.size() + 1, word + " ") == 0)
                found.push_back(op);
        return found;
    }

    static std::string Colour(const VDGraphColour& c) { return Ints({c.Red, c.Green, c.Blue, c.Alpha}, ","); }

private:
    static std::string Ints(std::initializer_list<int> values, const char* separator = " ")
    {
        std::string text;
        for (int value : values)
            text += (text.empty() ? "" : separator) + std::to_string(value);
        return text;
    }
    std::string Pen() const { return "pen=" + Colour(PenColour) + "/" + std::to_string(PenWidth); }
    std::string Brush() const { return "brush=" + Colour(BrushColour); }
    std::string Font() const
    {
        return "font=" + std::to_string(FontPoints) + "/" + std::to_string(FontWeight) + "/" +
               Colour(FontColour);
    }
    void Add(const std::string& line) { Ops.push_back(line); }

    int Width;
    int Height;
    VDGraphColour PenColour, BrushColour, FontColour;
    int PenWidth = 0, FontPoints = 0, FontWeight = 0;
};
